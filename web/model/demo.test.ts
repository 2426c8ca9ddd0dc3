import { describe, expect, it } from 'vitest';
import { DEMO_MILESTONES, DEMO_PROJECTS } from './demo';
import type { Project } from './records';

const allCards = DEMO_PROJECTS.flatMap((p) => p.columns.flatMap((c) => c.cards));
const milestonesOf = (project: Pick<Project, 'title'>) =>
  DEMO_MILESTONES.filter((m) => m.project === project.title).map((m) => m.id);

describe('demonstration data', () => {
  it('has the three projects with their four columns and cards in order', () => {
    const layout = DEMO_PROJECTS.map((p) => ({
      id: p.id,
      columns: p.columns.map((c) => [c.id, c.type, c.cards.map((t) => t.id)]),
    }));
    expect(layout).toEqual([
      {
        id: 'produto',
        columns: [
          ['produto-backlog', 'backlog', ['p-1', 'p-2', 'p-3', 'p-4', 'p-5']],
          ['produto-sprint', 'sprint', ['p-6', 'p-7', 'p-8']],
          ['produto-review', 'review', ['p-9']],
          ['produto-done', 'done', ['p-10', 'p-11']],
        ],
      },
      {
        id: 'design',
        columns: [
          ['design-backlog', 'backlog', ['d-1', 'd-2', 'd-3']],
          ['design-sprint', 'sprint', ['d-4', 'd-5']],
          ['design-review', 'review', ['d-6']],
          ['design-done', 'done', ['d-7']],
        ],
      },
      {
        id: 'operacoes',
        columns: [
          ['operacoes-backlog', 'backlog', ['o-1', 'o-2']],
          ['operacoes-sprint', 'sprint', ['o-3']],
          ['operacoes-review', 'review', []],
          ['operacoes-done', 'done', ['o-4']],
        ],
      },
    ]);
    expect(allCards).toHaveLength(22);
    expect(new Set(allCards.map((t) => t.id)).size).toBe(22);
  });

  it('titles the sprint columns after their sprints', () => {
    for (const project of DEMO_PROJECTS) {
      const sprintColumn = project.columns.find((c) => c.type === 'sprint');
      expect(sprintColumn?.title).toBe(project.sprint.title);
    }
  });

  it('keeps completed cards unlabelled in the done columns, and dated cards open', () => {
    const completed = DEMO_PROJECTS.flatMap((p) =>
      p.columns.flatMap((c) => c.cards.filter((t) => t.done).map((t) => [t.id, c.type, t.labels])),
    );
    expect(completed).toEqual([
      ['p-10', 'done', []],
      ['p-11', 'done', []],
      ['d-7', 'done', []],
      ['o-4', 'done', []],
    ]);
    const dated = allCards.filter((t) => t.dueDate !== '');
    expect(dated.map((t) => t.id)).toEqual(['p-3', 'p-4', 'p-8', 'd-5', 'o-1', 'o-3']);
    expect(dated.every((t) => !t.done)).toBe(true);
    expect(allCards.every((t) => t.description === '')).toBe(true);
    expect(allCards.every((t) => t.checklist.done <= t.checklist.total)).toBe(true);
  });

  it('attaches milestones by project title', () => {
    expect(DEMO_MILESTONES.map((m) => m.id)).toEqual(['m-1', 'm-2', 'm-3', 'm-4']);
    expect(milestonesOf({ title: 'Produto' })).toEqual(['m-1', 'm-2']);
    expect(milestonesOf({ title: 'Design System' })).toEqual(['m-3']);
    expect(milestonesOf({ title: 'design system' })).toEqual([]);
  });

  it('is frozen all the way down', () => {
    const [produto] = DEMO_PROJECTS;
    expect(() => ((produto as { starred: boolean }).starred = false)).toThrow(TypeError);
    expect(() => (produto.columns[0].cards as unknown[]).pop()).toThrow(TypeError);
    expect(() => ((produto.columns[0].cards[0].labels as string[])[0] = 'bug')).toThrow(TypeError);
    expect(() => ((produto.sprint as { end: string }).end = '')).toThrow(TypeError);
    expect(() => ((DEMO_MILESTONES[0] as { date: string }).date = '')).toThrow(TypeError);
  });
});
