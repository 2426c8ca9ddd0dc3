import { beforeEach, describe, expect, it, vi } from 'vitest';

describe('idTime', () => {
  // Every case starts a run of its own, with nothing given out yet.
  let idTime: (now: number) => number;
  beforeEach(async () => {
    vi.resetModules();
    ({ idTime } = await import('./ids'));
  });

  it.each([
    ['a clock that moves on', [5, 9, 20], [5, 9, 20]],
    ['three ids within one millisecond', [5, 5, 5], [5, 6, 7]],
    ['the clock catching up with a time moved on to', [5, 5, 6], [5, 6, 7]],
    ['a clock set back onto times given out', [100, 101, 100], [100, 101, 102]],
    ['a clock set back to times never given out', [100, 40, 41], [100, 40, 41]],
  ])('%s', (_, readings, times) => {
    expect(readings.map((now) => idTime(now))).toEqual(times);
  });
});
