// "The program" the attached browser suite drives, started with a debugging port and reached
// over the Chrome DevTools Protocol: the installed Windows program in its real WebView2
// runtime when ORVALUNE_WEBVIEW_PROGRAM names it, and otherwise Debian's Chromium showing
// orvalune-serve's page as an app window, so the same harness runs on every `make test`.
//
// Plain Node.js with no test runner, so that the Windows CI job's own scripts import it too;
// `node e2e/attach/program.mjs warm-up` is that job's first, slow start of the runtime, and
// `remove-policy` its last step, whatever happened before it.

import { execFile, spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, win32 } from 'node:path';
import { promisify } from 'node:util';
import { setTimeout as sleep } from 'node:timers/promises';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { CHROMIUM_FLAGS, CHROMIUM_PATH } from '../../scripts/chromium.mjs';
import { stopProgram } from '../start-program.mjs';

export const USAGE = 'usage: node e2e/attach/program.mjs warm-up [--seconds N] | remove-policy';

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
 * Where WebView2 reads a program's overrides from the machine's policy: under each key, a
 * string value named after the executable's file name. An elevated program (a hosted
 * Windows runner runs every job as administrator) ignores the WEBVIEW2_* variables and
 * reads only these, so the harness writes them before each start and removes them after.
 */
export const POLICY_KEY = 'HKLM\\SOFTWARE\\Policies\\Microsoft\\Edge\\WebView2';

/**
 * @typedef {object} PolicyValue
 * @property {string} key
 * @property {string} name the executable's file name
 * @property {string} value
 */

/**
 * @typedef {object} Registry the machine's registry, as the harness writes to it
 * @property {(value: PolicyValue) => Promise<void>} write
 * @property {(key: string, name: string) => Promise<void>} remove removes the value if it is there
 */

/**
 * Runs `script` in Windows PowerShell, which every Windows has, with `values` in its
 * environment: no value is ever parsed as part of a command line (reg.exe may take a
 * value that starts with a dash, as the browser arguments do, for one of its switches).
 * @param {string} script
 * @param {Record<string, string>} values
 */
async function powershell(script, values) {
  const env = { ...process.env, ...values };
  const args = [
    '-NoLogo',
    '-NoProfile',
    '-NonInteractive',
    '-Command',
    `$ErrorActionPreference = 'Stop'; ${script}`,
  ];
  await promisify(execFile)('powershell.exe', args, { env, windowsHide: true });
}

/** The real registry. @type {Registry} */
export const windowsRegistry = {
  write: ({ key, name, value }) =>
    powershell(
      "$key = 'Registry::' + $env:POLICY_KEY; New-Item -Path $key -Force | Out-Null; " +
        'New-ItemProperty -Path $key -Name $env:POLICY_NAME -Value $env:POLICY_VALUE -PropertyType String -Force | Out-Null',
      { POLICY_KEY: key, POLICY_NAME: name, POLICY_VALUE: value },
    ),
  // Already gone is what was asked for; a value that stays says why.
  remove: (key, name) =>
    powershell(
      "$key = 'Registry::' + $env:POLICY_KEY; " +
        'if (Get-ItemProperty -Path $key -Name $env:POLICY_NAME -ErrorAction SilentlyContinue) { ' +
        'Remove-ItemProperty -Path $key -Name $env:POLICY_NAME }',
      { POLICY_KEY: key, POLICY_NAME: name },
    ),
};

/**
 * The browser arguments and data folder of one start, and how the program is given them:
 * Chromium on its command line; the real program in the environment, which a program not
 * running elevated reads, and on Windows also in the machine's policy (POLICY_KEY).
 * @param {Program} program
 * @param {{ port: number, dataFolder: string }} start
 * @param {{ env?: NodeJS.ProcessEnv, platform?: NodeJS.Platform }} [options]
 * @returns {{ args: string[], env: NodeJS.ProcessEnv, policy: PolicyValue[] }}
 */
export function startSettings(program, { port, dataFolder }, options = {}) {
  const { env = process.env, platform = process.platform } = options;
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
    return { args, env, policy: [] };
  }
  // The runtime appends these to the program's own options; the data folder replaces the
  // program's own one under %LOCALAPPDATA%, so no start sees what an earlier one stored.
  const browserArguments = [
    env.WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS,
    `--remote-debugging-port=${port}`,
  ]
    .filter(Boolean)
    .join(' ');
  const name = win32.basename(program.executable);
  const policy =
    platform === 'win32'
      ? [
          { key: `${POLICY_KEY}\\AdditionalBrowserArguments`, name, value: browserArguments },
          { key: `${POLICY_KEY}\\UserDataFolder`, name, value: dataFolder },
        ]
      : [];
  return {
    args: [],
    env: {
      ...env,
      WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS: browserArguments,
      WEBVIEW2_USER_DATA_FOLDER: dataFolder,
    },
    policy,
  };
}

/**
 * Removes the policy values of `executable` (a path or a file name), written or not: what
 * a start that never reached its own clean-up may have left.
 * @param {string} executable
 * @param {Registry} registry
 */
export async function removePolicy(executable, registry) {
  const name = win32.basename(executable);
  const failures = [];
  for (const part of ['AdditionalBrowserArguments', 'UserDataFolder']) {
    // Each on its own, so that one failure does not leave the other behind.
    try {
      await registry.remove(`${POLICY_KEY}\\${part}`, name);
    } catch (error) {
      failures.push(/** @type {Error} */ (error).message);
    }
  }
  if (failures.length)
    throw new Error(`could not remove the policy of ${name}: ${failures.join('; ')}`);
}

/**
 * Starts the program with the settings of startSettings(), which a caller has already put
 * in the machine's policy where there is one.
 * @param {Program} program
 * @param {{ args: string[], env: NodeJS.ProcessEnv }} settings
 */
export function launchProgram(program, { args, env }) {
  if (!program.origin) {
    throw new Error(
      'no address to show: start build/host/orvalune-serve --port 0 and set ORVALUNE_URL to the address it announces',
    );
  }
  return spawn(program.executable, args, { stdio: 'ignore', env });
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
 * @property {string} browserVersion what the port says it is (`Browser` of /json/version)
 * @property {import('node:child_process').ChildProcess} child
 * @property {import('playwright-core').Browser} browser
 * @property {import('playwright-core').Page} page the application's page
 * @property {() => Promise<void>} stop disconnects, ends the program and removes its policy
 *   values and its data
 */

/**
 * Starts the program in a data folder of its own, waits for its debugging port, attaches
 * and selects the application's page. Whatever fails on the way ends the program again and
 * removes what the start wrote to the machine's policy.
 * @param {Program} program
 * @param {{ seconds?: number, platform?: NodeJS.Platform, registry?: Registry }} [options]
 * @returns {Promise<Attached>}
 */
export async function attachToProgram(program, options = {}) {
  const {
    seconds = START_SECONDS,
    platform = process.platform,
    registry = windowsRegistry,
  } = options;
  const origin = program.origin;
  const port = await freePort();
  const dataFolder = await mkdtemp(join(tmpdir(), 'orvalune-webview-'));
  const settings = startSettings(program, { port, dataFolder }, { platform });
  /** @type {import('playwright-core').Browser | undefined} */
  let browser;
  let child;
  /** @type {PolicyValue[]} */
  const written = [];
  const stop = async () => {
    try {
      await browser?.close();
      if (child) await endProgram(child);
    } finally {
      try {
        // Every value of the start, also one whose writing failed half-way.
        if (written.length) await removePolicy(program.executable, registry);
      } finally {
        await removeDataFolder(dataFolder);
      }
    }
  };
  // One deadline for the whole start, in whichever step it is spent.
  const deadline = Date.now() + seconds * 1000;
  const left = () => Math.max(0, deadline - Date.now()) / 1000;
  try {
    for (const value of settings.policy) {
      written.push(value);
      await registry.write(value);
    }
    child = launchProgram(program, settings);
    const started = new Promise((_, fail) => child.once('error', fail));
    const version = await Promise.race([started, waitForDebugger(port, { seconds, child })]);
    browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`, {
      timeout: left() * 1000,
    });
    const page = await findAppPage(browser, /** @type {string} */ (origin), { seconds: left() });
    const attached = {
      program,
      origin: /** @type {string} */ (origin),
      port,
      dataFolder,
      browserVersion: String(/** @type {Record<string, string>} */ (version).Browser ?? 'unknown'),
    };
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
 * The window's size and the screen's, as the page sees them, for the log of a machine
 * whose desktop nobody here has seen.
 * @param {import('playwright-core').Page} page
 */
export async function windowSize(page) {
  // Run in the page, where globalThis is its window.
  const size = await page.evaluate(() => {
    const view = /** @type {any} */ (globalThis);
    return {
      window: `${view.outerWidth}×${view.outerHeight}`,
      viewport: `${view.innerWidth}×${view.innerHeight}`,
      screen: `${view.screen.availWidth}×${view.screen.availHeight}`,
    };
  });
  return `window ${size.window}, page ${size.viewport}, work area ${size.screen}`;
}

/**
 * The command line. `warm-up` starts the program, waits for its port and its page, says
 * what the runtime and the window are, and ends it, with no check of the page.
 * `remove-policy` removes the machine policy values a start writes, for a step that runs
 * after everything else whatever happened. Returns the exit status.
 * @param {string[]} args
 * @param {Pick<Console, 'log' | 'error'>} [output]
 * @param {{ env?: NodeJS.ProcessEnv, platform?: NodeJS.Platform, registry?: Registry }} [machine]
 */
export async function main(args, output = console, machine = {}) {
  const { env = process.env, platform = process.platform, registry = windowsRegistry } = machine;
  const [command, ...options] = args;
  let seconds = WARM_UP_SECONDS;
  /** @param {string} problem */
  const usage = (problem) => {
    output.error(`program: ${problem}\n${USAGE}`);
    return 2;
  };
  if (command === 'remove-policy') {
    if (options.length) return usage(`remove-policy takes no options, not ${options.join(' ')}`);
    try {
      const program = programFromEnvironment(env);
      if (program.kind !== 'installed' || platform !== 'win32') {
        output.log('remove-policy: no policy to remove: only the real program on Windows has one');
        return 0;
      }
      await removePolicy(program.executable, registry);
      output.log(`remove-policy: no policy value left for ${win32.basename(program.executable)}`);
      return 0;
    } catch (error) {
      output.error(`remove-policy: ${/** @type {Error} */ (error).message}`);
      return 1;
    }
  }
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
    const program = programFromEnvironment(env);
    const attached = await attachToProgram(program, { seconds, platform, registry });
    let shown, size;
    try {
      shown = attached.page.url();
      size = await windowSize(attached.page);
    } finally {
      await attached.stop();
    }
    const took = ((Date.now() - begun) / 1000).toFixed(1);
    output.log(`warm-up: ${program.executable} showed ${shown} in ${took} s`);
    output.log(`warm-up: runtime ${attached.browserVersion}; ${size}`);
    return 0;
  } catch (error) {
    output.error(`warm-up: ${/** @type {Error} */ (error).message}`);
    return 1;
  }
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  process.exitCode = await main(process.argv.slice(2));
}
