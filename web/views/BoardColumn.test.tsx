import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DEMO_PROJECTS, makeTask, type Column } from '../model';
import {
  BoardColumn,
  CARD_GROUP_SIZE,
  CARD_SECTION_SIZE,
  type BoardColumnProps,
} from './BoardColumn';

afterEach(cleanup);

const [produto, , operacoes] = DEMO_PROJECTS;
const backlog = produto.columns[0];
const emptyReview = operacoes.columns[2];

function renderColumn(column: Column, collapsed = false) {
  const props: BoardColumnProps = {
    projectId: 'produto',
    column,
    collapsed,
    onToggleCollapsed: vi.fn(),
    onOpenTask: vi.fn(),
    onToggleTask: vi.fn(),
    onAddTask: vi.fn(),
  };
  const { container } = render(<BoardColumn {...props} />);
  return { props, section: container.firstElementChild as HTMLElement };
}

describe('BoardColumn', () => {
  it.each(
    produto.columns.map((column, index) => ({
      column,
      glyph: ['glyph-layers', 'glyph-play', 'glyph-route', 'glyph-check'][index],
    })),
  )('heads the $column.type column with its type glyph, title and count', ({ column, glyph }) => {
    const { section } = renderColumn(column);
    expect(section.tagName).toBe('SECTION');
    expect(section.className).toBe('column');
    expect(section.dataset.columnType).toBe(column.type);

    const header = section.querySelector(':scope > header.column-header')!;
    const [typeIcon, title, menu] = header.children;
    expect(header.children).toHaveLength(3);
    expect(typeIcon.className).toBe(`column-type-icon ${column.type}`);
    expect(typeIcon.getAttribute('aria-hidden')).toBe('true');
    expect(typeIcon.firstElementChild!.getAttribute('class')).toBe(`glyph ${glyph}`);
    expect(typeIcon.firstElementChild!.getAttribute('width')).toBe('15');

    expect(title.className).toBe('column-title');
    expect(title.innerHTML).toBe(
      `<span>${column.title}</span><small>${column.cards.length}</small>`,
    );

    expect(menu.className).toBe('icon column-menu');
    expect(menu.getAttribute('aria-label')).toBe('Opções da lista');
    expect(menu.firstElementChild!.getAttribute('class')).toBe('glyph glyph-ellipsis');
  });

  it('holds its cards in order, then the add button', () => {
    const { section } = renderColumn(backlog);
    const cards = section.querySelector(':scope > .column-body > .column-cards')!;
    const children = [...cards.children];
    expect(children.slice(0, -1).map((card) => card.getAttribute('aria-label'))).toEqual(
      backlog.cards.map((task) => task.title),
    );
    const add = children.at(-1)!;
    expect(add.className).toBe('add-card');
    expect(add.textContent).toBe(' Adicionar');
    expect(add.firstElementChild!.getAttribute('class')).toBe('glyph glyph-plus');
    expect(section.querySelector('.column-collapsed-tab')).toBeNull();
    for (const button of section.querySelectorAll('button'))
      expect(button.getAttribute('type')).toBe('button');
  });

  it.each([
    { cards: CARD_GROUP_SIZE, sections: [] },
    { cards: CARD_GROUP_SIZE + 1, sections: [[CARD_GROUP_SIZE, 1]] },
    {
      cards: 2 * CARD_GROUP_SIZE + 5,
      sections: [[CARD_GROUP_SIZE, CARD_GROUP_SIZE, 5]],
    },
    {
      cards: CARD_SECTION_SIZE + CARD_GROUP_SIZE + 1,
      sections: [
        Array.from({ length: CARD_SECTION_SIZE / CARD_GROUP_SIZE }, () => CARD_GROUP_SIZE),
        [CARD_GROUP_SIZE, 1],
      ],
    },
  ])(
    'holds $cards cards in sections of groups, in order, then the add button',
    ({ cards, sections }) => {
      const column: Column = {
        ...backlog,
        cards: Array.from({ length: cards }, (_, index) =>
          makeTask(`long-${index}`, `Tarefa ${index}`),
        ),
      };
      const { section } = renderColumn(column);
      const list = section.querySelector('.column-cards')!;

      expect([...list.children].map((child) => child.className)).toEqual([
        ...(sections.length > 0
          ? sections.map(() => 'card-section')
          : column.cards.map(() => 'card')),
        'add-card',
      ]);
      expect(
        [...list.querySelectorAll(':scope > .card-section')].map((run) =>
          [...run.children].map((group) => group.children.length),
        ),
      ).toEqual(sections);
      // Sections hold groups alone, and groups cards alone.
      expect(
        list.querySelectorAll(
          ':scope > .card-section > :not(.card-group), .card-group > :not(article.card)',
        ),
      ).toHaveLength(0);
      expect(
        [...list.querySelectorAll('article.card')].map((card) => card.getAttribute('aria-label')),
      ).toEqual(column.cards.map((task) => task.title));
      expect(section.querySelector('.column-title small')!.textContent).toBe(String(cards));
    },
  );

  it.each([
    { column: backlog, tab: '5 cartões' },
    { column: emptyReview, tab: '0 cartões' },
  ])('collapsed, replaces the body of $column.id by a tab reading "$tab"', ({ column, tab }) => {
    const { section } = renderColumn(column, true);
    expect(section.className).toBe('column collapsed');
    expect(section.querySelector('.column-title')!.getAttribute('aria-expanded')).toBe('false');
    expect(section.querySelector('.column-body')).toBeNull();
    expect(section.querySelector('article')).toBeNull();
    expect([...section.children].map((child) => child.className)).toEqual([
      'column-header',
      'column-collapsed-tab',
    ]);
    expect(section.lastElementChild!.textContent).toBe(tab);
  });

  it('shows an empty column with a count of 0 and only the add button', () => {
    const { section } = renderColumn(emptyReview);
    expect(section.querySelector('.column-title')!.getAttribute('aria-expanded')).toBe('true');
    expect(section.querySelector('.column-title small')!.textContent).toBe('0');
    expect(
      [...section.querySelector('.column-cards')!.children].map((child) => child.className),
    ).toEqual(['add-card']);
  });

  it.each([false, true])(
    'toggles collapse from the title and, while collapsed, the tab (collapsed=%s)',
    async (collapsed) => {
      const { props, section } = renderColumn(backlog, collapsed);
      const user = userEvent.setup();
      await user.click(section.querySelector('.column-title')!);
      if (collapsed) await user.click(screen.getByRole('button', { name: '5 cartões' }));
      const call = [backlog.id];
      expect(vi.mocked(props.onToggleCollapsed).mock.calls).toEqual(
        collapsed ? [call, call] : [call],
      );
    },
  );

  it('hands the pressed task to its callbacks with its project and column, and ignores the list menu', async () => {
    const { props, section } = renderColumn(backlog);
    const user = userEvent.setup();
    const third = within(section).getByRole('button', { name: backlog.cards[2].title });

    await user.click(third);
    expect(props.onOpenTask).toHaveBeenCalledExactlyOnceWith(
      'produto',
      'produto-backlog',
      backlog.cards[2],
    );

    await user.click(within(third).getByRole('button', { name: 'Concluir tarefa' }));
    expect(props.onToggleTask).toHaveBeenCalledExactlyOnceWith(
      'produto',
      'produto-backlog',
      backlog.cards[2].id,
    );

    await user.click(screen.getByRole('button', { name: 'Adicionar' }));
    expect(props.onAddTask).toHaveBeenCalledExactlyOnceWith('produto', 'produto-backlog');

    await user.click(screen.getByRole('button', { name: 'Opções da lista' }));
    expect(props.onOpenTask).toHaveBeenCalledOnce();
    expect(props.onToggleCollapsed).not.toHaveBeenCalled();
  });
});
