import { join, resolve } from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { servedAddress } from '../../e2e/serve-setup.ts';
import { startProgram, stopProgram } from '../../e2e/start-program.mjs';
import { main, parseArguments } from './keys-story.mjs';

describe('the command line of the keys story', () => {
  it.each([
    [['--send-input', '/bin/input'], 'linux', { sendInput: ['/bin/input'], settleSeconds: 1.5 }],
    [['--settle', '0', '--send-input', 'x'], 'linux', { sendInput: ['x'], settleSeconds: 0 }],
    [['--settle', '3'], 'win32', { settleSeconds: 3 }],
  ] as const)('%j on %s', (args, platform, expected) => {
    expect(parseArguments([...args], platform)).toMatchObject(expected);
  });

  it('gives real input through send-input.ps1 on Windows', () => {
    const { sendInput } = parseArguments([], 'win32');
    expect(sendInput.slice(-2)).toEqual(['-File', join(import.meta.dirname, 'send-input.ps1')]);
  });

  it.each([
    [[], /real input needs Windows/],
    [['--send-input'], /--send-input needs a program/],
    [['--settle', '-1'], /--settle needs a number of seconds, not -1/],
    [['--settle', 'soon'], /--settle needs a number of seconds, not soon/],
    [['--keys', 'F5'], /unknown argument --keys/],
  ])('refuses %j', (args, problem) => {
    expect(() => parseArguments(args, 'linux')).toThrow(problem);
  });
});

// The whole story against Chromium, attached as the Windows job attaches to the installed
// program; the input program stands in for real keys and acts as a program or a browser.
describe('the keys story against Chromium', () => {
  const fakeInput = resolve(import.meta.dirname, 'fixtures/cdp-input.mjs');
  const fakes = ['FAKE_INPUT_SPACE', 'FAKE_INPUT_RELOADS', 'FAKE_INPUT_CLEARS'];
  // A start of Chromium and a Node.js program for each input: minutes on a busy machine.
  const storyTimeout = 180_000;
  let server: Awaited<ReturnType<typeof startProgram>>['child'];
  let lines: string[];
  const earlierUrl = process.env.ORVALUNE_URL;

  beforeAll(async () => {
    const binary = resolve(import.meta.dirname, '../../build/host/orvalune-serve');
    const started = await startProgram(binary, ['--port', '0']);
    server = started.child;
    process.env.ORVALUNE_URL = servedAddress(binary, started.line);
  });
  afterAll(async () => {
    await stopProgram(server);
    if (earlierUrl === undefined) delete process.env.ORVALUNE_URL;
    else process.env.ORVALUNE_URL = earlierUrl;
  });
  afterEach(() => {
    vi.restoreAllMocks();
    for (const name of fakes) delete process.env[name];
  });

  async function story(fake: Record<string, string>) {
    Object.assign(process.env, fake);
    lines = [];
    for (const stream of ['log', 'error'] as const) {
      vi.spyOn(console, stream).mockImplementation((line: string) => void lines.push(line));
    }
    return main(['--send-input', fakeInput, '--settle', '0.3']);
  }

  it(
    'passes when the browser input leaves the page and the change alone',
    async () => {
      expect(await story({})).toBe(0);
      // The change is the page's own (user-change.mjs), in its own words: each line names it.
      const what = /^keys-story: Space: (.+)$/.exec(lines[0] ?? '')?.[1];
      expect(what, lines.join('\n')).toBeTruthy();
      expect(lines).toEqual([
        `keys-story: Space: ${what}`,
        `keys-story: F5: same page, ${what}`,
        `keys-story: ctrl+r: same page, ${what}`,
        `keys-story: alt+left: same page, ${what}`,
        `keys-story: right-click: same page, ${what}`,
        'keys-story: passed against /usr/bin/chromium',
      ]);
    },
    storyTimeout,
  );

  it.each([
    [
      'a reload on F5, as a browser does',
      { FAKE_INPUT_RELOADS: 'F5' },
      /F5: the page was reloaded/,
    ],
    [
      'a right-click that loses the change without a reload',
      { FAKE_INPUT_CLEARS: 'right-click' },
      /right-click: .* is undone/,
    ],
    ['a Space that never reaches the page', { FAKE_INPUT_SPACE: '' }, /Space made no change/],
  ])(
    'fails on %s',
    async (_, fake, problem) => {
      expect(await story(fake)).toBe(1);
      expect(lines.at(-1)).toMatch(problem);
    },
    storyTimeout,
  );
});
