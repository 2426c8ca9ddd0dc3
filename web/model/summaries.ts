import type { Project, Task } from './records';

export interface SprintTotal {
  readonly project: Project;
  readonly total: number;
}

export interface DatedTask {
  readonly project: Project;
  readonly task: Task;
}

/** Every card of the project, column by column. */
export function projectTasks(project: Project): Task[] {
  return project.columns.flatMap((column) => column.cards);
}

/** Cards in the sprint and review columns, done or not. */
export function activeSprintTotals(projects: readonly Project[]): SprintTotal[] {
  return projects.map((project) => ({
    project,
    total: project.columns
      .filter((column) => column.type === 'sprint' || column.type === 'review')
      .reduce((sum, column) => sum + column.cards.length, 0),
  }));
}

const collator = new Intl.Collator();

/**
 * Open cards with a deadline, earliest first. The sort is stable, so equal dates keep
 * project, column and card order.
 */
export function datedOpenTasks(projects: readonly Project[]): DatedTask[] {
  return projects
    .flatMap((project) =>
      projectTasks(project)
        .filter((task) => task.dueDate !== '' && !task.done)
        .map((task) => ({ project, task })),
    )
    .sort((a, b) => collator.compare(a.task.dueDate, b.task.dueDate));
}
