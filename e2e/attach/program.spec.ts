import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createServer, type Socket } from 'node:net';
import { tmpdir } from 'node:os';
import { resolve } from 'node:path';
import { startOtherOrigin } from '../other-origin';
import { attached, expect, realProgram, test } from './fixtures';
import {
  POLICY_KEY,
  USAGE,
  attachToProgram,
  findAppPage,
  freePort,
  main,
  programFromEnvironment,
  startSettings,
  waitForDebugger,
  type PolicyValue,
  type Registry,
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
    {
      args: ['remove-policy', '--all'],
      problem: 'remove-policy takes no options, not --all',
    },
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
    const showed = `warm-up: \\S+ showed ${address}/ in [\\d.]+ s\\n`;
    const runtime =
      'warm-up: runtime \\S.*; window \\d+×\\d+, page \\d+×\\d+, work area \\d+×\\d+\\n';
    expect({ status, out }).toEqual({
      status: 0,
      out: expect.stringMatching(new RegExp(`^${showed}${runtime}$`)),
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

test.describe('the machine policy an elevated program reads', () => {
  const installed = {
    kind: 'installed',
    executable: 'C:\\Users\\runneradmin\\AppData\\Local\\Programs\\Orvalune\\orvalune.exe',
    origin: 'http://orvalune.localhost',
  } as const;
  const start = { port: 9333, dataFolder: 'C:\\Temp\\orvalune-webview-a1' };
  const env = { PATH: 'C:\\bin', WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS: '--lang=pt-BR' };

  test('on Windows the real program is given its port and data folder in both places', () => {
    const settings = startSettings(installed, start, { platform: 'win32', env });
    expect(settings.policy).toEqual([
      {
        key: 'HKLM\\SOFTWARE\\Policies\\Microsoft\\Edge\\WebView2\\AdditionalBrowserArguments',
        name: 'orvalune.exe',
        value: '--lang=pt-BR --remote-debugging-port=9333',
      },
      {
        key: 'HKLM\\SOFTWARE\\Policies\\Microsoft\\Edge\\WebView2\\UserDataFolder',
        name: 'orvalune.exe',
        value: 'C:\\Temp\\orvalune-webview-a1',
      },
    ]);
    // A run that is not elevated reads the environment, which wins over the policy.
    expect(settings.env).toEqual({
      PATH: 'C:\\bin',
      WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS: '--lang=pt-BR --remote-debugging-port=9333',
      WEBVIEW2_USER_DATA_FOLDER: 'C:\\Temp\\orvalune-webview-a1',
    });
    expect(settings.args).toEqual([]);
  });

  const ELSEWHERE = [
    { what: 'the real program off Windows', program: installed, platform: 'linux' },
    {
      what: 'Chromium on Windows',
      program: { kind: 'chromium', executable: 'chrome.exe', origin: 'http://127.0.0.1:4173' },
      platform: 'win32',
    },
  ] as const;
  for (const { what, program, platform } of ELSEWHERE) {
    test(`no policy for ${what}`, () => {
      expect(startSettings(program, start, { platform, env }).policy).toEqual([]);
    });
  }

  /** A registry in memory that records what is done to it, and fails where told to. */
  function fakeRegistry(failOn: { write?: string; remove?: string } = {}) {
    const values = new Map<string, string>();
    const calls: string[] = [];
    const registry: Registry = {
      write: async ({ key, name, value }: PolicyValue) => {
        const part = key.slice(POLICY_KEY.length + 1);
        calls.push(`write ${part} ${name}`);
        if (failOn.write === part) throw new Error(`access denied to ${part}`);
        values.set(`${part} ${name}`, value);
      },
      remove: async (key: string, name: string) => {
        const part = key.slice(POLICY_KEY.length + 1);
        calls.push(`remove ${part} ${name}`);
        if (failOn.remove === part) throw new Error(`access denied to ${part}`);
        values.delete(`${part} ${name}`);
      },
    };
    return { registry, values, calls };
  }

  const FAILED_STARTS = [
    {
      what: 'a program that cannot be started',
      executable: resolve(tmpdir(), 'no-such-folder', 'orvalune.exe'),
      failOn: {},
      error: /ENOENT/,
      written: ['AdditionalBrowserArguments', 'UserDataFolder'],
    },
    {
      what: 'a program that ends before its port answers',
      executable: process.execPath,
      failOn: {},
      error: /the program ended \(status 0\) before it answered/,
      written: ['AdditionalBrowserArguments', 'UserDataFolder'],
    },
    {
      what: 'a policy that cannot be written',
      executable: resolve(tmpdir(), 'no-such-folder', 'orvalune.exe'),
      failOn: { write: 'UserDataFolder' },
      error: /access denied to UserDataFolder/,
      written: ['AdditionalBrowserArguments', 'UserDataFolder'],
    },
  ];
  for (const { what, executable, failOn, error, written } of FAILED_STARTS) {
    test(`${what} leaves no policy value behind`, async () => {
      const { registry, values, calls } = fakeRegistry(failOn);
      const program = {
        kind: 'installed',
        executable,
        origin: 'http://orvalune.localhost',
      } as const;
      const name = executable.split(/[\\/]/).pop();
      await expect(
        attachToProgram(program, { seconds: 20, platform: 'win32', registry }),
      ).rejects.toThrow(error);
      expect(calls).toEqual([
        ...written.map((part) => `write ${part} ${name}`),
        `remove AdditionalBrowserArguments ${name}`,
        `remove UserDataFolder ${name}`,
      ]);
      expect([...values.keys()]).toEqual([]);
    });
  }

  test('remove-policy removes both values, each even when the other cannot be', async () => {
    const machine = {
      env: {
        ORVALUNE_WEBVIEW_PROGRAM: installed.executable,
        ORVALUNE_WEBVIEW_ORIGIN: installed.origin,
      },
      platform: 'win32' as const,
    };
    const said: string[] = [];
    const output = {
      log: (line: string) => said.push(line),
      error: (line: string) => said.push(line),
    };

    const healthy = fakeRegistry();
    for (const part of ['AdditionalBrowserArguments', 'UserDataFolder']) {
      healthy.values.set(`${part} orvalune.exe`, 'left by a cancelled run');
    }
    expect(await main(['remove-policy'], output, { ...machine, registry: healthy.registry })).toBe(
      0,
    );
    expect([...healthy.values.keys()]).toEqual([]);

    const stuck = fakeRegistry({ remove: 'AdditionalBrowserArguments' });
    expect(await main(['remove-policy'], output, { ...machine, registry: stuck.registry })).toBe(1);
    expect(stuck.calls).toEqual([
      'remove AdditionalBrowserArguments orvalune.exe',
      'remove UserDataFolder orvalune.exe',
    ]);
    expect(said).toEqual([
      'remove-policy: no policy value left for orvalune.exe',
      'remove-policy: could not remove the policy of orvalune.exe: access denied to AdditionalBrowserArguments',
    ]);
  });
});
