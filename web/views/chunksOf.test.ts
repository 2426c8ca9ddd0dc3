import { expect, it } from 'vitest';
import { chunksOf } from './chunksOf';

it.each([
  { length: 0, size: 3, runs: [] },
  { length: 2, size: 3, runs: [[0, 1]] },
  { length: 3, size: 3, runs: [[0, 1, 2]] },
  { length: 7, size: 3, runs: [[0, 1, 2], [3, 4, 5], [6]] },
  { length: 4, size: 1, runs: [[0], [1], [2], [3]] },
])('cuts $length items into runs of $size: $runs', ({ length, size, runs }) => {
  const items = Array.from({ length }, (_, index) => ({ index }));
  const chunks = chunksOf(items, size);
  expect(chunks.map((chunk) => chunk.map((item) => item.index))).toEqual(runs);
  // The very records, not copies: the board's memos compare cards by identity.
  chunks.flat().forEach((item, index) => expect(item).toBe(items[index]));
});
