// CI, Windows job: the user's story told with real keys to the installed program. The user
// makes a change in the page (user-change.mjs) with the Space key, then presses F5,
// Ctrl+R and Alt+Left and right-clicks the window, as someone used to a browser would; the
// program is no browser tab, so after each the page must be the same one and the change
// still there. The keys go to the window as real input (send-input.ps1), because the
// runtime's own handling of those keys is what is tested; the page is read through the
// debugging protocol. The program is started and attached to by the attached suite's own
// module, from the same environment (ORVALUNE_WEBVIEW_PROGRAM, ORVALUNE_WEBVIEW_ORIGIN).
//
//   node scripts/ci/keys-story.mjs [--send-input <program>] [--settle <seconds>]
//
// --send-input names another program to give the input, called as
// `<program> <process id> <action>` with the debugging endpoint in ORVALUNE_CI_CDP_ENDPOINT;
// without it the input needs Windows.

import { execFile } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { pathToFileURL } from 'node:url';
import { promisify } from 'node:util';
import { attachToProgram, programFromEnvironment } from '../../e2e/attach/program.mjs';
import { focusChange } from './user-change.mjs';

export const USAGE =
  'usage: node scripts/ci/keys-story.mjs [--send-input <program>] [--settle <seconds>]';

/** What a browser does with these, the program must not: reload, go back, show its menu. */
export const BROWSER_INPUT = ['F5', 'ctrl+r', 'alt+left', 'right-click'];

/** A problem with the command line: the caller prints it with the usage. */
export class UsageError extends Error {}

/**
 * @param {string[]} args
 * @param {NodeJS.Platform} [platform]
 * @returns {{ sendInput: string[], settleSeconds: number }} the input program's command
 *   line before the process id and the action, and how long each input is given to act
 */
export function parseArguments(args, platform = process.platform) {
  /** @type {string[] | undefined} */
  let sendInput;
  let settleSeconds = 1.5;
  for (let at = 0; at < args.length; at += 2) {
    const value = args[at + 1];
    if (args[at] === '--send-input') {
      if (!value) throw new UsageError('--send-input needs a program');
      sendInput = [value];
    } else if (args[at] === '--settle') {
      settleSeconds = Number(value);
      if (!value || !Number.isFinite(settleSeconds) || settleSeconds < 0) {
        throw new UsageError(`--settle needs a number of seconds, not ${value ?? 'nothing'}`);
      }
    } else {
      throw new UsageError(`unknown argument ${args[at]}`);
    }
  }
  if (!sendInput) {
    if (platform !== 'win32') {
      throw new UsageError(
        'real input needs Windows (send-input.ps1); elsewhere give --send-input',
      );
    }
    const script = join(import.meta.dirname, 'send-input.ps1');
    sendInput = ['powershell.exe', '-NoProfile', '-NonInteractive', '-ExecutionPolicy', 'Bypass'];
    sendInput.push('-File', script);
  }
  return { sendInput, settleSeconds };
}

/**
 * Tells the story to an attached program; throws, saying after which input, when the page
 * was reloaded or replaced or the change is gone.
 * @param {import('../../e2e/attach/program.mjs').Attached} attached
 * @param {{ send: (action: string) => Promise<void>, settleSeconds: number,
 *   log?: (line: string) => void }} options
 */
export async function tellStory(attached, { send, settleSeconds, log = console.log }) {
  const { page } = attached;
  // A reload or a navigation gives the page a new document, and this is gone with the old.
  const token = randomUUID();
  await page.evaluate((value) => {
    /** @type {any} */ (globalThis).keysStoryToken = value;
  }, token);
  const samePage = () =>
    page
      .evaluate((value) => /** @type {any} */ (globalThis).keysStoryToken === value, token)
      .catch(() => false);

  const change = await focusChange(page);
  await send('space');
  const deadline = Date.now() + 5000;
  while (!(await change.made())) {
    if (Date.now() > deadline) {
      throw new Error(`Space made no change (${change.what}): the key did not reach the page`);
    }
    await sleep(100);
  }
  log(`keys-story: Space: ${change.what}`);

  for (const input of BROWSER_INPUT) {
    await send(input);
    // A menu that opens anyway is closed, as the user would, before it is looked for.
    if (input === 'right-click') await send('escape');
    await sleep(settleSeconds * 1000);
    if (!(await samePage())) {
      throw new Error(`${input}: the page was reloaded or replaced (now ${page.url()})`);
    }
    if (!(await change.made())) throw new Error(`${input}: ${change.what} is undone`);
    log(`keys-story: ${input}: same page, ${change.what}`);
  }
}

/**
 * @param {string[]} sendInput
 * @param {import('../../e2e/attach/program.mjs').Attached} attached
 */
function inputSender(sendInput, attached) {
  const [program, ...before] = sendInput;
  const env = { ...process.env, ORVALUNE_CI_CDP_ENDPOINT: `http://127.0.0.1:${attached.port}` };
  return async (/** @type {string} */ action) => {
    const args = [...before, String(attached.child.pid), action];
    try {
      await promisify(execFile)(program, args, { env, timeout: 30_000 });
    } catch (error) {
      const { stderr = '', message } = /** @type {{ stderr?: string, message: string }} */ (error);
      throw new Error(`the input ${action} could not be given: ${stderr.trim() || message}`, {
        cause: error,
      });
    }
  };
}

/** @param {string[]} args */
export async function main(args) {
  let options;
  try {
    options = parseArguments(args);
  } catch (error) {
    if (!(error instanceof UsageError)) throw error;
    console.error(`keys-story: ${error.message}\n${USAGE}`);
    return 2;
  }
  let attached;
  try {
    attached = await attachToProgram(programFromEnvironment());
    const send = inputSender(options.sendInput, attached);
    await tellStory(attached, { send, settleSeconds: options.settleSeconds });
    console.log(`keys-story: passed against ${attached.program.executable}`);
    return 0;
  } catch (error) {
    console.error(`keys-story: ${/** @type {Error} */ (error).message}`);
    return 1;
  } finally {
    await attached?.stop();
  }
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  process.exitCode = await main(process.argv.slice(2));
}
