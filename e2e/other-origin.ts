import { spawn } from 'node:child_process';
import { resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { stopProgram } from './start-program.mjs';

export interface OtherOrigin {
  /** http://127.0.0.1:N, an origin that is not the page's. */
  origin: string;
  /** One line for each request that reached it: a page refused everything leaves it empty. */
  reached: string[];
  stop: () => Promise<void>;
}

/**
 * Starts the window tests' second origin (host/tests/gtk/other_origin.mjs), which answers
 * every request: whatever a page is refused from it was refused by the page's policy, not
 * by the network.
 */
export async function startOtherOrigin(): Promise<OtherOrigin> {
  const server = spawn(
    'node',
    [resolve(import.meta.dirname, '../host/tests/gtk/other_origin.mjs')],
    {
      stdio: ['ignore', 'pipe', 'inherit'],
    },
  );
  const lines = createInterface({ input: server.stdout! });
  const origin = await new Promise<string>((done, fail) => {
    server.once('error', fail);
    lines.once('line', (line) => done(line.replace(/^listening on /, '')));
  });
  const reached: string[] = [];
  lines.on('line', (line) => reached.push(line));
  return { origin, reached, stop: () => stopProgram(server) };
}
