// Times already given out in this run. The board lives in memory for one run only, so
// that is exactly the span in which an id must never come back.
const issued = new Set<number>();

/**
 * The clock in milliseconds since the Unix epoch, for the id of a new task or project,
 * moved on one millisecond at a time past any time already given out. Cards and projects
 * are found by id: two new tasks taken within one millisecond, or after the clock was set
 * back, would otherwise share one, and saving the second would replace the first.
 */
export function idTime(now: number = Date.now()): number {
  let time = now;
  while (issued.has(time)) time += 1;
  issued.add(time);
  return time;
}
