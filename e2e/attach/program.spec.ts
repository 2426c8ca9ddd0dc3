import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createServer, type Socket } from 'node:net';
import { resolve } from 'node:path';
import { startOtherOrigin } from '../other-origin';
import { attached, expect, realProgram, test } from './fixtures';
import {
  USAGE,
  attachToProgram,
  findAppPage,
  freePort,
  main,
  programFromEnvironment,
  waitForDebugger,
} from './program.mjs';

// The harness itself: what the CI's scripts rely on when they start the real program, here
// against programs that misbehave on purpose and against Chromium with pages of all sorts.

test.skip(!attached, 'the attached harness is tested where it runs: npm run test:webview');

const CLI = resolve(import.meta.dirname, 'program.mjs');

test.describe('the command line', () => {
  const REFUSED: { args: string[]; problem: string }[] = [
    { args: [], problem: 'no command' },
    { args: ['start'], problem: 'no command named start' },
    {
      args: ['warm-up', '--seconds'],
      problem: '--seconds needs a number of seconds over 0, not nothing',
    },
    {
      args: ['warm-up', '--seconds', '0'],
      problem: '--seconds needs a number of seconds over 0, not 0',
    },
    {
      args: ['warm-up', '--seconds', 'soon'],
      problem: '--seconds needs a number of seconds over 0, not soon',
    },
    { args: ['warm-up', '--port', '9222'], problem: 'unknown option --port' },
  ];
  for (const { args, problem } of REFUSED) {
    test(`"${args.join(' ')}" is refused with the usage line`, async () => {
      const said: string[] = [];
      const status = await main(args, {
        log: (line) => said.push(line),
        error: (line) => said.push(line),
      });
      expect({ status, said }).toEqual({ status: 2, said: [`program: ${problem}\n${USAGE}`] });
    });
  }

  test('warm-up starts the program, sees its page and ends it', async () => {
    test.skip(realProgram, 'starts Chromium: the real program is warmed up by the CI job itself');
    test.setTimeout(120_000);
    const child = spawn(process.execPath, [CLI, 'warm-up', '--seconds', '90'], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    child.stdout.on('data', (chunk) => (out += chunk));
    child.stderr.on('data', (chunk) => (out += chunk));
    const status = await new Promise((done) => child.once('exit', done));
    const address = programFromEnvironment().origin;
    expect({ status, out }).toEqual({
      status: 0,
      out: expect.stringMatching(new RegExp(`^warm-up: \\S+ showed ${address}/ in [\\d.]+ s\\n$`)),
    });
  });
});

test.describe('waiting for the debugging port', () => {
  test('a port where nothing listens is given up at the deadline, in one line', async () => {
    const port = await freePort();
    const begun = Date.now();
    await expect(waitForDebugger(port, { seconds: 1.5 })).rejects.toThrow(
      `no answer on http://127.0.0.1:${port}/json/version after 1.5 s`,
    );
    expect(Date.now() - begun).toBeGreaterThanOrEqual(1_500);
  });

  test('a port that takes the connection and never answers is given up too', async () => {
    const held: Socket[] = [];
    const silent = createServer((socket) => held.push(socket));
    await new Promise<void>((done) => silent.listen(0, '127.0.0.1', done));
    const { port } = silent.address() as { port: number };
    try {
      const begun = Date.now();
      await expect(waitForDebugger(port, { seconds: 1.5 })).rejects.toThrow(
        `no answer on http://127.0.0.1:${port}/json/version after 1.5 s`,
      );
      // One hanging request must not hold the wait past its deadline.
      expect(Date.now() - begun).toBeLessThan(5_000);
      expect(held.length).toBeGreaterThan(0);
    } finally {
      for (const socket of held) socket.destroy();
      silent.close();
    }
  });

  test('a program that ends before answering is reported at once', async () => {
    const child = spawn(process.execPath, ['-e', 'process.exit(3)'], { stdio: 'ignore' });
    const port = await freePort();
    const begun = Date.now();
    await expect(waitForDebugger(port, { seconds: 30, child })).rejects.toThrow(
      `the program ended (status 3) before it answered on http://127.0.0.1:${port}/json/version`,
    );
    expect(Date.now() - begun).toBeLessThan(10_000);
  });
});

test('the application page is found among other pages, waited for, and missed in one line', async () => {
  test.skip(realProgram, 'opens pages of its own, which only Chromium allows');
  test.setTimeout(180_000);
  const program = programFromEnvironment();
  const running = await attachToProgram(program);
  const other = await startOtherOrigin();
  try {
    expect(new URL(running.page.url()).origin).toBe(running.origin);
    const context = running.browser.contexts()[0];

    // A blank page and one on another origin before it, the application's own closed: only
    // a later page on the origin will do.
    const blank = await context.newPage();
    const elsewhere = await context.newPage();
    await elsewhere.goto(`${other.origin}/`);
    await running.page.close();
    await expect(findAppPage(running.browser, running.origin, { seconds: 1 })).rejects.toThrow(
      `no page on ${running.origin} after 1 s (pages: about:blank, ${other.origin}/)`,
    );

    const found = findAppPage(running.browser, running.origin, { seconds: 30 });
    const late = await context.newPage();
    await late.goto(`${running.origin}/`);
    expect(await found).toBe(late);
    await blank.close();
  } finally {
    await other.stop();
    await running.stop();
  }
  expect(running.child.exitCode ?? running.child.signalCode).not.toBeNull();
  expect(existsSync(running.dataFolder)).toBe(false);
});
