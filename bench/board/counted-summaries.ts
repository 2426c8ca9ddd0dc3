// The dashboard's summaries, counting their runs where the benchmark can read them: with
// 100 projects they must not run again on a render that leaves the projects as they were.

import * as summaries from '../../web/model/summaries.ts';

export type { DatedTask, SprintTotal } from '../../web/model/summaries.ts';
export const { projectTasks } = summaries;

declare global {
  interface Window {
    orvaluneSummaryRuns?: number;
  }
}

function counted<A extends unknown[], R>(summary: (...args: A) => R): (...args: A) => R {
  return (...args) => {
    window.orvaluneSummaryRuns = (window.orvaluneSummaryRuns ?? 0) + 1;
    return summary(...args);
  };
}

export const activeSprintTotals = counted(summaries.activeSprintTotals);
export const datedOpenTasks = counted(summaries.datedOpenTasks);
