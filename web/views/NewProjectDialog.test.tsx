import { fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { NewProjectDialog } from './NewProjectDialog';

function renderDialog() {
  const calls: [string, ...unknown[]][] = [];
  render(
    <NewProjectDialog
      onClose={() => calls.push(['close'])}
      onCreate={(title, description) => calls.push(['create', title, description])}
    />,
  );
  return {
    calls,
    dialog: screen.getByRole('dialog', { name: 'Novo projeto' }),
    name: screen.getByPlaceholderText('Ex.: Meu produto') as HTMLInputElement,
    description: screen.getByPlaceholderText('O que este projeto organiza?') as HTMLTextAreaElement,
    create: screen.getByRole('button', { name: 'Criar projeto' }) as HTMLButtonElement,
  };
}

describe('NewProjectDialog', () => {
  it('opens empty, with the name field focused, and lays out its fields and buttons', () => {
    const { dialog, name, description } = renderDialog();

    expect(dialog.getAttribute('class')).toBe('modal');
    expect(document.activeElement).toBe(name);
    expect([name.value, description.value, description.rows]).toEqual(['', '', 3]);
    expect(
      [...dialog.querySelectorAll('.modal-body > label.field > span')].map(
        (span) => span.textContent,
      ),
    ).toEqual(['Nome', 'Descrição']);
    const buttons = [...dialog.querySelectorAll('footer.modal-footer > button')];
    expect(buttons.map((button) => [button.getAttribute('class'), button.textContent])).toEqual([
      [null, 'Cancelar'],
      ['primary', 'Criar projeto'],
    ]);
    for (const button of within(dialog).getAllByRole('button')) {
      expect(button.getAttribute('type')).toBe('button');
    }
  });

  it.each([
    ['', true],
    ['    ', true],
    ['a', false],
    ['  Meu produto ', false],
  ])('with the name %j "Criar projeto" is disabled: %s', (typed, disabled) => {
    const { name, create, calls } = renderDialog();

    fireEvent.change(name, { target: { value: typed } });
    expect(create.disabled).toBe(disabled);
    fireEvent.click(create);

    expect(calls.length > 0).toBe(!disabled);
  });

  it('creates with the trimmed name and description, then asks to close', async () => {
    const { name, description, create, calls } = renderDialog();

    await userEvent.type(name, '  Loja  ');
    await userEvent.type(description, '  Vendas online ');
    await userEvent.click(create);

    expect(calls).toEqual([['create', 'Loja', 'Vendas online'], ['close']]);
  });

  it.each(['Cancelar', 'Fechar'])('"%s" asks to close and creates nothing', async (button) => {
    const { name, calls } = renderDialog();

    await userEvent.type(name, 'Loja');
    await userEvent.click(screen.getByRole('button', { name: button }));

    expect(calls).toEqual([['close']]);
  });
});
