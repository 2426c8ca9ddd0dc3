export type {
  Checklist,
  Column,
  ColumnType,
  DateKey,
  DateParts,
  Milestone,
  Project,
  Sprint,
  Task,
} from './records';
export {
  ACCENT_PALETTE,
  EDITOR_LABELS,
  LABEL_COLOURS,
  REFERENCE_TODAY,
  labelColour,
  makeColumn,
  makeProject,
  makeTask,
  referenceToday,
} from './records';
export { DEMO_MILESTONES, DEMO_PROJECTS } from './demo';
export type { DueState } from './dates';
export { MONTH_NAMES, dueState, formatDateWithYear, formatShortDate, localDate } from './dates';
export type { MonthEvent, YearMonth } from './calendar';
export { deadlineEvent, isInMonth, monthFromReference } from './calendar';
export type { DatedTask, SprintTotal } from './summaries';
export { activeSprintTotals, datedOpenTasks, projectDatedTasks, projectTasks } from './summaries';
export { contrastTextColour } from './contrast';
export { idTime } from './ids';
