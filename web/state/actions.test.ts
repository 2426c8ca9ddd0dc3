import { describe, expect, it } from 'vitest';
import { DEMO_PROJECTS, makeTask, type Project, type Task } from '../model';
import {
  createProject,
  deleteTask,
  newProjectId,
  saveTask,
  toggleStar,
  toggleTaskDone,
} from './actions';
import type { EditorTarget } from './types';

const projects = DEMO_PROJECTS;

/** Names every project, sprint, column and card of `after` that is not an object of `before`. */
function rebuilt(before: readonly Project[], after: readonly Project[]): string[] {
  const old = new Set<object>();
  for (const project of before) {
    old.add(project).add(project.sprint);
    for (const column of project.columns) {
      old.add(column);
      for (const card of column.cards) old.add(card);
    }
  }
  const fresh: string[] = [];
  for (const project of after) {
    if (!old.has(project)) fresh.push(project.id);
    if (!old.has(project.sprint)) fresh.push(`${project.id} sprint`);
    for (const column of project.columns) {
      if (!old.has(column)) fresh.push(column.id);
      for (const card of column.cards) if (!old.has(card)) fresh.push(card.id);
    }
  }
  return fresh;
}

const cardIds = (list: readonly Project[], projectIndex: number, columnIndex: number) =>
  list[projectIndex].columns[columnIndex].cards.map((card) => card.id);

const find = (list: readonly Project[], taskId: string): Task =>
  list.flatMap((p) => p.columns.flatMap((c) => c.cards)).find((t) => t.id === taskId)!;

const target = (projectId: string, columnId: string, task: Task | null): EditorTarget => ({
  projectId,
  columnId,
  task,
});

describe('toggleTaskDone', () => {
  it('negates the card in place and rebuilds only its path', () => {
    const after = toggleTaskDone(projects, 'produto', 'produto-sprint', 'p-7');
    expect(find(after, 'p-7')).toEqual({ ...find(projects, 'p-7'), done: true });
    expect(cardIds(after, 0, 1)).toEqual(['p-6', 'p-7', 'p-8']);
    expect(rebuilt(projects, after)).toEqual(['produto', 'produto-sprint', 'p-7']);
    const back = toggleTaskDone(after, 'produto', 'produto-sprint', 'p-7');
    expect(find(back, 'p-7').done).toBe(false);
  });

  it('reopens a done card without moving it out of its column', () => {
    const after = toggleTaskDone(projects, 'design', 'design-done', 'd-7');
    expect(after[1].columns[3].cards).toEqual([{ ...find(projects, 'd-7'), done: false }]);
  });

  it.each([
    ['nenhum', 'produto-sprint', 'p-7'],
    ['produto', 'design-sprint', 'p-7'],
    // The card is in the backlog: only the named column is searched.
    ['produto', 'produto-sprint', 'p-1'],
    ['produto', 'produto-sprint', 'nenhuma'],
  ])('changes nothing for %s / %s / %s', (projectId, columnId, taskId) => {
    expect(toggleTaskDone(projects, projectId, columnId, taskId)).toBe(projects);
  });
});

describe('saveTask', () => {
  it('replaces an edited card at its place, whole', () => {
    const p3 = find(projects, 'p-3');
    const edited = { ...p3, title: 'Novo título', labels: ['bug'], dueDate: '' };
    const after = saveTask(projects, target('produto', 'produto-backlog', p3), edited);
    expect(after[0].columns[0].cards[2]).toBe(edited);
    expect(cardIds(after, 0, 0)).toEqual(['p-1', 'p-2', 'p-3', 'p-4', 'p-5']);
    expect(rebuilt(projects, after)).toEqual(['produto', 'produto-backlog', 'p-3']);
  });

  it('appends a new card last in the column the editor was opened for', () => {
    const task = makeTask('task-1', 'Escrever testes');
    const after = saveTask(projects, target('operacoes', 'operacoes-review', null), task);
    expect(after[2].columns[2].cards).toEqual([task]);
    expect(rebuilt(projects, after)).toEqual(['operacoes', 'operacoes-review', 'task-1']);
  });

  it('does not look in other columns for a card of the same id', () => {
    const copy = makeTask('p-1', 'Cópia');
    const after = saveTask(projects, target('produto', 'produto-done', null), copy);
    expect(cardIds(after, 0, 3)).toEqual(['p-10', 'p-11', 'p-1']);
    expect(after[0].columns[0]).toBe(projects[0].columns[0]);
  });

  it.each([
    ['no editor', null],
    ['an unknown project', target('nenhum', 'produto-backlog', null)],
    ['an unknown column', target('produto', 'nenhuma', null)],
  ])('changes nothing with %s', (_, editorTarget) => {
    expect(saveTask(projects, editorTarget, makeTask('task-1', 'X'))).toBe(projects);
  });
});

describe('deleteTask', () => {
  it('removes the card and rebuilds only its column and project', () => {
    const after = deleteTask(projects, target('produto', 'produto-backlog', find(projects, 'p-2')));
    expect(cardIds(after, 0, 0)).toEqual(['p-1', 'p-3', 'p-4', 'p-5']);
    expect(rebuilt(projects, after)).toEqual(['produto', 'produto-backlog']);
  });

  it('leaves an emptied column in place', () => {
    const after = deleteTask(
      projects,
      target('operacoes', 'operacoes-sprint', find(projects, 'o-3')),
    );
    expect(after[2].columns.map((c) => [c.type, c.cards.length])).toEqual([
      ['backlog', 2],
      ['sprint', 0],
      ['review', 0],
      ['done', 1],
    ]);
  });

  it.each([
    ['no editor', null],
    ['a new task', target('produto', 'produto-backlog', null)],
    ['a task of another column', target('produto', 'produto-sprint', find(projects, 'p-2'))],
    ['an unknown project', target('nenhum', 'produto-backlog', find(projects, 'p-2'))],
  ])('changes nothing with %s', (_, editorTarget) => {
    expect(deleteTask(projects, editorTarget)).toBe(projects);
  });
});

describe('createProject', () => {
  it('appends a project with four empty columns and the fixed first sprint', () => {
    const id = newProjectId(1_790_000_000_123);
    expect(id).toBe('project-1790000000123');
    const after = createProject(projects, id, 'Produto', '');
    expect(after.slice(0, 3)).toEqual([...projects]);
    expect(rebuilt(projects, after)).toEqual([
      id,
      `${id} sprint`,
      `${id}-backlog`,
      `${id}-sprint`,
      `${id}-review`,
      `${id}-done`,
    ]);
    expect(after[3]).toEqual({
      id,
      title: 'Produto',
      description: '',
      starred: false,
      sprint: { title: 'Sprint 01', start: '2026-11-10', end: '2026-11-23' },
      columns: [
        { id: `${id}-backlog`, title: 'Backlog', type: 'backlog', cards: [] },
        { id: `${id}-sprint`, title: 'Sprint 01', type: 'sprint', cards: [] },
        { id: `${id}-review`, title: 'Review', type: 'review', cards: [] },
        { id: `${id}-done`, title: 'Done', type: 'done', cards: [] },
      ],
    });
  });

  it('takes title and description as given', () => {
    const after = createProject(projects, 'project-1', '  Nome ', ' ');
    expect([after[3].title, after[3].description]).toEqual(['  Nome ', ' ']);
  });
});

describe('toggleStar', () => {
  it('negates the star without reordering or rebuilding anything else', () => {
    const after = toggleStar(projects, 'design');
    expect(after.map((p) => [p.id, p.starred])).toEqual([
      ['produto', true],
      ['design', true],
      ['operacoes', false],
    ]);
    expect(rebuilt(projects, after)).toEqual(['design']);
    expect(toggleStar(after, 'design')[1].starred).toBe(false);
  });

  it('changes nothing for an unknown id', () => {
    expect(toggleStar(projects, 'nenhum')).toBe(projects);
  });
});
