import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { App } from './App';

function listed(): string[] {
  return screen.queryAllByRole('listitem').map((item) => item.textContent ?? '');
}

describe('App', () => {
  it('starts empty and lists what is added, in order, by the button or by Enter', async () => {
    const user = userEvent.setup();
    render(<App />);
    expect(screen.getByText('Nada na lista ainda.')).toBeTruthy();

    const field = screen.getByLabelText('Novo item');
    await user.type(field, 'Comprar pão');
    await user.click(screen.getByRole('button', { name: 'Adicionar' }));
    await user.type(field, '  Ligar para a Ana  {Enter}');

    expect(listed()).toEqual(['Comprar pão', 'Ligar para a Ana']);
    expect(screen.queryByText('Nada na lista ainda.')).toBeNull();
    expect((field as HTMLInputElement).value).toBe('');
  });

  it.each([
    ['an empty field', ''],
    ['spaces only', '   '],
  ])('adds nothing from %s and keeps the text', async (_, text) => {
    const user = userEvent.setup();
    render(<App />);
    const field = screen.getByLabelText('Novo item');
    if (text) await user.type(field, text);
    await user.click(screen.getByRole('button', { name: 'Adicionar' }));

    expect(listed()).toEqual([]);
    expect((field as HTMLInputElement).value).toBe(text);
  });

  it('keeps the same text twice as two items', async () => {
    const user = userEvent.setup();
    render(<App />);
    const field = screen.getByLabelText('Novo item');
    await user.type(field, 'Café{Enter}Café{Enter}');

    expect(listed()).toEqual(['Café', 'Café']);
  });
});
