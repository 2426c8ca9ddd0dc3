// CI, Windows job: the names the later steps use, written to the job's environment
// (GITHUB_ENV; printed when there is none). They come from where they are written once:
// the product's identity from the build's identity.env, shipped with the artefacts, and
// the application origin from the Windows platform's source.
//
//   node scripts/ci/windows-env.mjs --artifacts <folder> [--local-app-data <folder>]

import { appendFile, readFile } from 'node:fs/promises';
import { join, win32 } from 'node:path';
import { pathToFileURL } from 'node:url';

export const USAGE =
  'usage: node scripts/ci/windows-env.mjs --artifacts <folder> [--local-app-data <folder>]';

const root = join(import.meta.dirname, '..', '..');
export const PLATFORM_SOURCE = join(root, 'host', 'src', 'platform', 'win32', 'platform.cpp');

/** A problem with the command line: the caller prints it with the usage. */
export class UsageError extends Error {}

/**
 * The options of the command line; the install folder's parent defaults to the user's
 * local application-data folder, as the installers take it.
 * @param {string[]} args
 * @param {NodeJS.ProcessEnv} [env]
 */
export function parseArguments(args, env = process.env) {
  const options = { artifacts: '', localAppData: env.LOCALAPPDATA ?? '' };
  const names = { '--artifacts': 'artifacts', '--local-app-data': 'localAppData' };
  for (let at = 0; at < args.length; at += 2) {
    const name = names[/** @type {keyof typeof names} */ (args[at])];
    if (!name) throw new UsageError(`unknown argument ${args[at]}`);
    const value = args[at + 1];
    if (!value || value.startsWith('--')) throw new UsageError(`${args[at]} needs a folder`);
    options[name] = value;
  }
  if (!options.artifacts) throw new UsageError('--artifacts is required');
  if (!options.localAppData) {
    throw new UsageError('no LOCALAPPDATA in the environment: give --local-app-data');
  }
  return options;
}

/**
 * The assignments of an identity.env, which CMake writes as single-quoted shell words
 * (a quote inside one as '\'').
 * @param {string} text
 * @returns {Record<string, string>}
 */
export function parseIdentity(text) {
  /** @type {Record<string, string>} */
  const names = {};
  for (const line of text.split('\n')) {
    if (line === '' || line.startsWith('#')) continue;
    const match = /^([A-Z_]+)='((?:[^']|'\\'')*)'$/.exec(line);
    if (!match) throw new Error(`identity.env: not a quoted assignment: ${line}`);
    names[match[1]] = match[2].replaceAll("'\\''", "'");
  }
  return names;
}

/**
 * The origin the Windows program serves its page from, as appOrigin() returns it.
 * @param {string} source the Windows platform's platform.cpp
 */
export function readAppOrigin(source) {
  const match = /\bappOrigin\(\)\s*\{\s*return\s+"([^"]+)";/.exec(source);
  if (!match) throw new Error(`no appOrigin() returning a literal address in ${PLATFORM_SOURCE}`);
  return new URL(match[1]).origin;
}

/**
 * The environment of the later steps.
 * @param {Record<string, string>} identity
 * @param {string} origin
 * @param {string} localAppData
 */
export function windowsEnvironment(identity, origin, localAppData) {
  for (const name of ['PRODUCT_NAME', 'IDENTIFIER', 'EXECUTABLE', 'VERSION']) {
    if (!identity[name]) throw new Error(`identity.env names no ${name}`);
  }
  const installDir = win32.join(localAppData, 'Programs', identity.PRODUCT_NAME);
  return {
    ORVALUNE_CI_PRODUCT_NAME: identity.PRODUCT_NAME,
    ORVALUNE_CI_IDENTIFIER: identity.IDENTIFIER,
    ORVALUNE_CI_EXECUTABLE: identity.EXECUTABLE,
    ORVALUNE_CI_VERSION: identity.VERSION,
    ORVALUNE_CI_INSTALL_DIR: installDir,
    // What the attached suite and the keys story start: the installed program.
    ORVALUNE_WEBVIEW_PROGRAM: win32.join(installDir, `${identity.EXECUTABLE}.exe`),
    ORVALUNE_WEBVIEW_ORIGIN: origin,
  };
}

/**
 * GITHUB_ENV's lines; a value of more than one line would need another syntax, and no
 * name ever has one.
 * @param {Record<string, string>} environment
 */
export function envLines(environment) {
  return Object.entries(environment)
    .map(([name, value]) => {
      if (/[\r\n]/.test(value)) throw new Error(`${name} would span lines: ${value}`);
      return `${name}=${value}\n`;
    })
    .join('');
}

/** @param {string[]} args */
export async function main(args, env = process.env) {
  let options;
  try {
    options = parseArguments(args, env);
  } catch (error) {
    if (!(error instanceof UsageError)) throw error;
    console.error(`windows-env: ${error.message}\n${USAGE}`);
    return 2;
  }
  try {
    const identity = parseIdentity(await readFile(join(options.artifacts, 'identity.env'), 'utf8'));
    const origin = readAppOrigin(await readFile(PLATFORM_SOURCE, 'utf8'));
    const lines = envLines(windowsEnvironment(identity, origin, options.localAppData));
    if (env.GITHUB_ENV) await appendFile(env.GITHUB_ENV, lines);
    process.stdout.write(lines);
    return 0;
  } catch (error) {
    console.error(`windows-env: ${/** @type {Error} */ (error).message}`);
    return 1;
  }
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  process.exitCode = await main(process.argv.slice(2));
}
