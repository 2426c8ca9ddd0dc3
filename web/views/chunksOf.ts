/**
 * `items` cut in order into runs of `size`, the last one shorter when they do not divide
 * evenly; no items give no runs.
 */
export function chunksOf<T>(items: readonly T[], size: number): (readonly T[])[] {
  const chunks: (readonly T[])[] = [];
  for (let start = 0; start < items.length; start += size) {
    chunks.push(items.slice(start, start + size));
  }
  return chunks;
}
