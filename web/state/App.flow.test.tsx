import { fireEvent, render } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { App } from './App';

// The whole interface, real views included: the calling order between the dialogs
// and App (create, then close) has to land as one step. Plain selectors, because
// role queries over the full dashboard are too slow for jsdom.

beforeEach(() => localStorage.clear());

const $ = (selector: string) => document.querySelector<HTMLElement>(selector);
const $$ = (selector: string) => [...document.querySelectorAll<HTMLElement>(selector)];
const buttonWithText = (scope: string, text: string) =>
  $$(`${scope} button`).find((button) => button.textContent?.trim() === text)!;
const boardCards = () => $$('main.main .card');

// The whole dashboard renders first; give a busy machine room.
describe('App with its views', { timeout: 15_000 }, () => {
  it('creates a project whose empty board opens at once as the active entry', () => {
    render(<App />);
    fireEvent.click(buttonWithText('aside.sidebar', 'Novo projeto'));
    fireEvent.change($('dialog input')!, { target: { value: '  Produto  ' } });
    fireEvent.click(buttonWithText('dialog', 'Criar projeto'));

    expect($('dialog')).toBe(null);
    expect($$('.board-nav button').map((b) => [b.textContent, b.className])).toEqual([
      ['Produto', 'nav-item'],
      ['Design System', 'nav-item'],
      ['Operações', 'nav-item'],
      ['Produto', 'nav-item active'],
    ]);
    expect($('.sidebar-heading .count')?.textContent).toBe('4');
    expect($$('main.main .column')).toHaveLength(4);
    expect(boardCards()).toHaveLength(0);
  });

  it('completes a card where it stands', () => {
    render(<App />);
    fireEvent.click(buttonWithText('.board-nav', 'Operações'));
    const card = () => $('main.main .card[aria-label="Revisar os indicadores da semana"]')!;
    const place = boardCards().indexOf(card());
    fireEvent.click(card().querySelector('[aria-label="Concluir tarefa"]')!);

    expect(card().className).toBe('card done');
    expect(card().querySelector('[aria-label="Reabrir tarefa"]')).not.toBe(null);
    expect(boardCards().indexOf(card())).toBe(place);
    expect($('dialog')).toBe(null);
  });
});
