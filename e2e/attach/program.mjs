// "The program" the attached browser suite drives, started with a debugging port and reached
// over the Chrome DevTools Protocol: the installed Windows program in its real WebView2
// runtime when ORVALUNE_WEBVIEW_PROGRAM names it, and otherwise Debian's Chromium showing
// orvalune-serve's page as an app window, so the same harness runs on every `make test`.
//
// Plain Node.js with no test runner, so that the Windows CI job's own scripts import it too;
// `node e2e/attach/program.mjs warm-up` is that job's first, slow start of the runtime.

import { spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { CHROMIUM_FLAGS, CHROMIUM_PATH } from '../../scripts/chromium.mjs';
import { stopProgram } from '../start-program.mjs';

export const USAGE = 'usage: node e2e/attach/program.mjs warm-up [--seconds N]';

/** How long a start may take before the suite gives up on it, in seconds. */
export const START_SECONDS = 60;
/** The first start of WebView2 on a fresh CI machine sets up the runtime and is far slower. */
export const WARM_UP_SECONDS = 300;

/**
 * @typedef {object} Program
 * @property {'installed' | 'chromium'} kind the real program, or Chromium standing in for it
 * @property {string} executable
 * @property {string | undefined} origin the application origin its page is served from
 */

/**
 * What the environment names as the program: ORVALUNE_WEBVIEW_PROGRAM (an installed
 * executable) with ORVALUNE_WEBVIEW_ORIGIN (its application origin), or, when the first is
 * unset, Chromium showing the address orvalune-serve announced (ORVALUNE_URL).
 * @param {NodeJS.ProcessEnv} [env]
 * @returns {Program}
 */
export function programFromEnvironment(env = process.env) {
  const executable = env.ORVALUNE_WEBVIEW_PROGRAM;
  if (!executable) {
    return { kind: 'chromium', executable: CHROMIUM_PATH, origin: originOf(env.ORVALUNE_URL) };
  }
  if (!env.ORVALUNE_WEBVIEW_ORIGIN) {
    throw new Error(
      'ORVALUNE_WEBVIEW_PROGRAM is set without ORVALUNE_WEBVIEW_ORIGIN: name the application origin too (http://<scheme>.localhost)',
    );
  }
  return { kind: 'installed', executable, origin: originOf(env.ORVALUNE_WEBVIEW_ORIGIN) };
}

/** @param {number} seconds */
function inSeconds(seconds) {
  return `${Math.round(seconds * 10) / 10} s`;
}

/** @param {string | undefined} address */
function originOf(address) {
  return address === undefined || address === '' ? undefined : new URL(address).origin;
}

/** A port on the loopback that nothing listens on at the moment of asking. */
export function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const { port } = /** @type {import('node:net').AddressInfo} */ (server.address());
      server.close(() => done(port));
    });
  });
}

/**
 * Starts the program with its debugging port on `port` and its web view's data in
 * `dataFolder`, so that no start sees what an earlier one stored.
 * @param {Program} program
 * @param {{ port: number, dataFolder: string }} options
 */
export function launchProgram(program, { port, dataFolder }) {
  if (!program.origin) {
    throw new Error(
      'no address to show: start build/host/orvalune-serve --port 0 and set ORVALUNE_URL to the address it announces',
    );
  }
  if (program.kind === 'chromium') {
    // Headless: these machines have no display, and the page needs none.
    const args = [
      ...CHROMIUM_FLAGS,
      '--headless',
      '--window-size=1280,800',
      `--user-data-dir=${dataFolder}`,
      `--remote-debugging-port=${port}`,
      `--app=${program.origin}/`,
    ];
    return spawn(program.executable, args, { stdio: 'ignore' });
  }
  // The runtime reads both, even for a program that passes options of its own; the data
  // folder replaces the program's own one under %LOCALAPPDATA%.
  const extra = [
    process.env.WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS,
    `--remote-debugging-port=${port}`,
  ];
  const env = {
    ...process.env,
    WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS: extra.filter(Boolean).join(' '),
    WEBVIEW2_USER_DATA_FOLDER: dataFolder,
  };
  return spawn(program.executable, [], { stdio: 'ignore', env });
}

/**
 * Polls the debugging port's /json/version until it answers: a program without a console
 * writes nothing to wait on. Fails in one line when `seconds` pass first, or when `child`
 * ends before answering.
 * @param {number} port
 * @param {{ seconds?: number, child?: import('node:child_process').ChildProcess }} [options]
 * @returns {Promise<Record<string, string>>} what the port says of the browser
 */
export async function waitForDebugger(port, { seconds = START_SECONDS, child } = {}) {
  const address = `http://127.0.0.1:${port}/json/version`;
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    if (child && (child.exitCode !== null || child.signalCode !== null)) {
      const end = child.signalCode ?? `status ${child.exitCode}`;
      throw new Error(`the program ended (${end}) before it answered on ${address}`);
    }
    const left = deadline - Date.now();
    if (left <= 0) throw new Error(`no answer on ${address} after ${inSeconds(seconds)}`);
    try {
      // Bounded, so that a port that takes the connection and never answers is given up too.
      const response = await fetch(address, { signal: AbortSignal.timeout(Math.min(left, 2000)) });
      if (response.ok) return await response.json();
    } catch {
      // Not listening yet, or not answering yet: both mean "try again".
    }
    await sleep(Math.min(200, Math.max(0, deadline - Date.now())));
  }
}

/**
 * The page whose address is on `origin`, among every page the browser holds (a web view may
 * show about:blank first, and a browser has other targets besides), waiting for it up to
 * `seconds`.
 * @param {import('playwright-core').Browser} browser
 * @param {string} origin
 * @param {{ seconds?: number }} [options]
 */
export async function findAppPage(browser, origin, { seconds = START_SECONDS } = {}) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const pages = browser.contexts().flatMap((context) => context.pages());
    const found = pages.find((page) => originOf(page.url()) === origin);
    if (found) return found;
    if (Date.now() >= deadline) {
      const seen = pages.map((page) => page.url()).join(', ') || 'none';
      throw new Error(`no page on ${origin} after ${inSeconds(seconds)} (pages: ${seen})`);
    }
    await sleep(100);
  }
}

/**
 * Ends the program this process started, and only it. On Windows that is the whole tree of
 * processes it started, since the WebView2 runtime runs the page in children of its own.
 * @param {import('node:child_process').ChildProcess} child
 */
export async function endProgram(child) {
  // A program that never started has nothing to end, and would never say it has gone.
  if (child.pid === undefined) return;
  if (process.platform !== 'win32') return stopProgram(child);
  if (child.exitCode !== null || child.signalCode !== null) return;
  const gone = new Promise((done) => child.once('exit', done));
  const killer = spawn('taskkill', ['/PID', String(child.pid), '/T', '/F'], { stdio: 'ignore' });
  await new Promise((done) => killer.once('exit', done).once('error', done));
  await gone;
}

/**
 * @typedef {object} Attached
 * @property {Program} program
 * @property {string} origin
 * @property {number} port the debugging port
 * @property {string} dataFolder the web view's data, for this start alone
 * @property {import('node:child_process').ChildProcess} child
 * @property {import('playwright-core').Browser} browser
 * @property {import('playwright-core').Page} page the application's page
 * @property {() => Promise<void>} stop disconnects, ends the program and removes its data
 */

/**
 * Starts the program in a data folder of its own, waits for its debugging port, attaches
 * and selects the application's page. Whatever fails on the way ends the program again.
 * @param {Program} program
 * @param {{ seconds?: number }} [options]
 * @returns {Promise<Attached>}
 */
export async function attachToProgram(program, { seconds = START_SECONDS } = {}) {
  const origin = program.origin;
  const port = await freePort();
  const dataFolder = await mkdtemp(join(tmpdir(), 'orvalune-webview-'));
  /** @type {import('playwright-core').Browser | undefined} */
  let browser;
  let child;
  const stop = async () => {
    await browser?.close();
    if (child) await endProgram(child);
    await removeDataFolder(dataFolder);
  };
  // One deadline for the whole start, in whichever step it is spent.
  const deadline = Date.now() + seconds * 1000;
  const left = () => Math.max(0, deadline - Date.now()) / 1000;
  try {
    child = launchProgram(program, { port, dataFolder });
    const started = new Promise((_, fail) => child.once('error', fail));
    await Promise.race([started, waitForDebugger(port, { seconds, child })]);
    browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`, {
      timeout: left() * 1000,
    });
    const page = await findAppPage(browser, /** @type {string} */ (origin), { seconds: left() });
    const attached = { program, origin: /** @type {string} */ (origin), port, dataFolder };
    return { ...attached, child, browser, page, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}

/** @param {string} folder */
async function removeDataFolder(folder) {
  try {
    // The runtime's processes may hold their files a moment after the program has gone.
    await rm(folder, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  } catch (error) {
    console.warn(`program: left ${folder} behind: ${/** @type {Error} */ (error).message}`);
  }
}

/**
 * The command line: `warm-up` starts the program, waits for its port and its page, and
 * ends it, with no check of the page. Returns the exit status.
 * @param {string[]} args
 * @param {Pick<Console, 'log' | 'error'>} [output]
 */
export async function main(args, output = console) {
  const [command, ...options] = args;
  let seconds = WARM_UP_SECONDS;
  /** @param {string} problem */
  const usage = (problem) => {
    output.error(`program: ${problem}\n${USAGE}`);
    return 2;
  };
  if (command !== 'warm-up') return usage(command ? `no command named ${command}` : 'no command');
  for (let at = 0; at < options.length; at++) {
    const value = options[at + 1];
    if (options[at] !== '--seconds') return usage(`unknown option ${options[at]}`);
    seconds = Number(value);
    if (!value || !Number.isFinite(seconds) || seconds <= 0) {
      return usage(`--seconds needs a number of seconds over 0, not ${value ?? 'nothing'}`);
    }
    at++;
  }
  const begun = Date.now();
  try {
    const program = programFromEnvironment();
    const attached = await attachToProgram(program, { seconds });
    const shown = attached.page.url();
    await attached.stop();
    const took = ((Date.now() - begun) / 1000).toFixed(1);
    output.log(`warm-up: ${program.executable} showed ${shown} in ${took} s`);
    return 0;
  } catch (error) {
    output.error(`warm-up: ${/** @type {Error} */ (error).message}`);
    return 1;
  }
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  process.exitCode = await main(process.argv.slice(2));
}
