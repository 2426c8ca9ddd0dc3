import { cleanup, render } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { DEMO_PROJECTS, type Project } from '../model';
import { ProjectView, type ProjectViewProps } from './ProjectView';

// Records which columns and cards render by standing memoised spies in for them; a
// spy's memo compares props exactly as the component's own does, so what it sees is
// what the board would redraw.
const drawn = vi.hoisted(() => [] as string[]);
vi.mock('./TaskCard', async (importOriginal) => {
  const { createElement, memo } = await import('react');
  const { TaskCard } = await importOriginal<typeof import('./TaskCard')>();
  return {
    TaskCard: memo(function DrawnCard(props: Parameters<typeof TaskCard>[0]) {
      drawn.push(props.task.id);
      return createElement(TaskCard, props);
    }),
  };
});
vi.mock('./BoardColumn', async (importOriginal) => {
  const { createElement, memo } = await import('react');
  const { BoardColumn } = await importOriginal<typeof import('./BoardColumn')>();
  return {
    BoardColumn: memo(function DrawnColumn(props: Parameters<typeof BoardColumn>[0]) {
      drawn.push(props.column.id);
      return createElement(BoardColumn, props);
    }),
  };
});

afterEach(cleanup);

const [produto] = DEMO_PROJECTS;

/** The project with one card's `done` flipped, sharing every other record. */
function withToggled(project: Project, taskId: string): Project {
  return {
    ...project,
    columns: project.columns.map((column) =>
      column.cards.some((task) => task.id === taskId)
        ? {
            ...column,
            cards: column.cards.map((task) =>
              task.id === taskId ? { ...task, done: !task.done } : task,
            ),
          }
        : column,
    ),
  };
}

it('redraws only the changed card and its column when one card of the board changes', () => {
  const props: ProjectViewProps = {
    project: produto,
    onHome: vi.fn(),
    onOpenTask: vi.fn(),
    onToggleTask: vi.fn(),
    onAddTask: vi.fn(),
    onStar: vi.fn(),
  };
  const { rerender } = render(<ProjectView {...props} />);
  expect(drawn).toHaveLength(4 + 11);

  drawn.length = 0;
  const once = withToggled(produto, 'p-7');
  rerender(<ProjectView {...props} project={once} />);
  expect(drawn).toEqual(['produto-sprint', 'p-7']);

  drawn.length = 0;
  rerender(<ProjectView {...props} project={withToggled(once, 'p-10')} />);
  expect(drawn).toEqual(['produto-done', 'p-10']);
});
