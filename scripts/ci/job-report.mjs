// CI, every job's last step, whatever happened before it: the free space of the workspace's
// disk, and how long each step of this job took, read from GitHub's API (the page of a run
// shows both, but its downloaded log does not), so that a run says where its minutes went.
//
//   node scripts/ci/job-report.mjs
// Reads GITHUB_API_URL, GITHUB_REPOSITORY, GITHUB_RUN_ID, GITHUB_RUN_ATTEMPT, GITHUB_JOB,
// GITHUB_WORKSPACE and GITHUB_TOKEN (the job needs `actions: read`). It reports what it
// cannot read and still ends with status 0: it is a report, not a check.

import { statfs } from 'node:fs/promises';
import { pathToFileURL } from 'node:url';

/** @param {number} bytes */
function gigabytes(bytes) {
  return `${(bytes / 1024 ** 3).toFixed(1)} GB`;
}

/**
 * @param {string} path
 * @param {{ bavail: number, blocks: number, bsize: number }} disk what statfs says of it
 */
export function diskLine(path, { bavail, blocks, bsize }) {
  return `disk: ${gigabytes(bavail * bsize)} free of ${gigabytes(blocks * bsize)} at ${path}`;
}

/**
 * @typedef {object} Step
 * @property {string} name
 * @property {string} status queued, in_progress or completed
 * @property {string | null} conclusion
 * @property {string | null} started_at
 * @property {string | null} completed_at
 */

/** @param {number} seconds */
function minutesAndSeconds(seconds) {
  const whole = Math.round(seconds);
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}

/**
 * One line per step of the job named `job` in the API's list of the run's jobs: its time
 * (minutes:seconds) and how it ended; a step still running (this one) or never started says so.
 * @param {{ jobs: { name: string, steps?: Step[] }[] }} list
 * @param {string} job
 * @returns {string[]}
 */
export function stepLines(list, job) {
  const found = list.jobs.find((candidate) => candidate.name === job);
  if (!found) {
    const names = list.jobs.map((candidate) => candidate.name).join(', ') || 'none';
    throw new Error(`no job named ${job} in this run (jobs: ${names})`);
  }
  const steps = found.steps ?? [];
  const width = Math.max(0, ...steps.map((step) => step.name.length));
  return steps.map((step) => {
    let time = 'not run';
    if (step.status === 'in_progress') time = 'running';
    else if (step.started_at && step.completed_at) {
      const seconds = (Date.parse(step.completed_at) - Date.parse(step.started_at)) / 1000;
      time = `${minutesAndSeconds(seconds)} ${step.conclusion ?? ''}`.trimEnd();
    }
    return `step: ${step.name.padEnd(width)}  ${time}`;
  });
}

/**
 * @param {NodeJS.ProcessEnv} env
 * @param {typeof fetch} [get]
 * @returns {Promise<string[]>}
 */
export async function jobReport(env, get = fetch) {
  const lines = [];
  const workspace = env.GITHUB_WORKSPACE ?? process.cwd();
  try {
    lines.push(diskLine(workspace, await statfs(workspace)));
  } catch (error) {
    lines.push(`disk: unknown at ${workspace}: ${/** @type {Error} */ (error).message}`);
  }
  try {
    for (const name of ['GITHUB_REPOSITORY', 'GITHUB_RUN_ID', 'GITHUB_JOB', 'GITHUB_TOKEN']) {
      if (!env[name]) throw new Error(`no ${name} in the environment`);
    }
    const api = env.GITHUB_API_URL ?? 'https://api.github.com';
    const attempt = env.GITHUB_RUN_ATTEMPT ?? '1';
    const address = `${api}/repos/${env.GITHUB_REPOSITORY}/actions/runs/${env.GITHUB_RUN_ID}/attempts/${attempt}/jobs?per_page=100`;
    const response = await get(address, {
      headers: {
        authorization: `Bearer ${env.GITHUB_TOKEN}`,
        accept: 'application/vnd.github+json',
      },
      signal: AbortSignal.timeout(30_000),
    });
    if (!response.ok) throw new Error(`${address} answered ${response.status}`);
    lines.push(...stepLines(await response.json(), /** @type {string} */ (env.GITHUB_JOB)));
  } catch (error) {
    lines.push(`steps: unknown: ${/** @type {Error} */ (error).message}`);
  }
  return lines;
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  for (const line of await jobReport(process.env)) console.log(line);
}
