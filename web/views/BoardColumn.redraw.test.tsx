import { cleanup, render } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { makeTask, type Column, type Task } from '../model';
import {
  BoardColumn,
  CARD_GROUP_SIZE,
  CARD_SECTION_SIZE,
  type BoardColumnProps,
} from './BoardColumn';

// Cards stand in unmemoised here, so every card a render of the column reaches is
// recorded, not only those whose props changed: what is left out was skipped whole.
const reached = vi.hoisted(() => [] as string[]);
vi.mock('./TaskCard', () => ({
  TaskCard: function ReachedCard({ task }: { task: Task }) {
    reached.push(task.id);
    return null;
  },
}));

afterEach(() => {
  cleanup();
  reached.length = 0;
});

// A column of two sections, the second one short of a group.
const cards = Array.from({ length: CARD_SECTION_SIZE + 2 * CARD_GROUP_SIZE + 10 }, (_, index) =>
  makeTask(`t-${index}`, `Tarefa ${index}`),
);
const column: Column = { id: 'c', title: 'Backlog', type: 'backlog', cards };

it.each([
  { changed: CARD_GROUP_SIZE + 3, group: CARD_GROUP_SIZE },
  { changed: CARD_SECTION_SIZE - 1, group: CARD_SECTION_SIZE - CARD_GROUP_SIZE },
  { changed: CARD_SECTION_SIZE + CARD_GROUP_SIZE, group: CARD_SECTION_SIZE + CARD_GROUP_SIZE },
])(
  "reaches only the changed card's group when card $changed of a long column changes",
  ({ changed, group }) => {
    const props: BoardColumnProps = {
      projectId: 'p',
      column,
      collapsed: false,
      onToggleCollapsed: vi.fn(),
      onOpenTask: vi.fn(),
      onToggleTask: vi.fn(),
      onAddTask: vi.fn(),
    };
    const { rerender } = render(<BoardColumn {...props} />);
    expect(reached).toEqual(cards.map((task) => task.id));

    reached.length = 0;
    const next = cards.map((task, index) => (index === changed ? { ...task, done: true } : task));
    rerender(<BoardColumn {...props} column={{ ...column, cards: next }} />);
    expect(reached).toEqual(cards.slice(group, group + CARD_GROUP_SIZE).map((task) => task.id));
  },
);
