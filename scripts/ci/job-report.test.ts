import { describe, expect, it } from 'vitest';
import { diskLine, jobReport, stepLines } from './job-report.mjs';

// A run's jobs as GitHub's API lists them, trimmed to what the report reads.
const RUN = {
  jobs: [
    { name: 'windows', steps: [] },
    {
      name: 'linux',
      steps: [
        {
          name: 'Set up job',
          status: 'completed',
          conclusion: 'success',
          started_at: '2026-12-01T10:00:00Z',
          completed_at: '2026-12-01T10:00:04Z',
        },
        {
          name: 'make test',
          status: 'completed',
          conclusion: 'failure',
          started_at: '2026-12-01T10:00:04Z',
          completed_at: '2026-12-01T10:21:37Z',
        },
        {
          name: 'Sign the Windows files',
          status: 'completed',
          conclusion: 'skipped',
          started_at: '2026-12-01T10:21:37Z',
          completed_at: '2026-12-01T10:21:37Z',
        },
        {
          name: 'Job report',
          status: 'in_progress',
          conclusion: null,
          started_at: '2026-12-01T10:21:38Z',
          completed_at: null,
        },
        {
          name: 'Complete job',
          status: 'queued',
          conclusion: null,
          started_at: null,
          completed_at: null,
        },
      ],
    },
  ],
};

describe("the job's steps", () => {
  it('each with its time and how it ended, aligned, this one running and later ones not run', () => {
    expect(stepLines(RUN, 'linux')).toEqual([
      'step: Set up job              0:04 success',
      'step: make test               21:33 failure',
      'step: Sign the Windows files  0:00 skipped',
      'step: Job report              running',
      'step: Complete job            not run',
    ]);
  });

  it('name the jobs there are when this one is not among them', () => {
    expect(() => stepLines(RUN, 'release')).toThrow(
      'no job named release in this run (jobs: windows, linux)',
    );
  });
});

describe('the report', () => {
  const ENV = {
    GITHUB_API_URL: 'https://api.example.invalid',
    GITHUB_REPOSITORY: 'ana/starter',
    GITHUB_RUN_ID: '42',
    GITHUB_RUN_ATTEMPT: '2',
    GITHUB_JOB: 'linux',
    GITHUB_TOKEN: 'token',
    GITHUB_WORKSPACE: process.cwd(),
  };

  it("asks for this attempt's jobs, and puts the disk first", async () => {
    const asked: string[] = [];
    const get = async (address: string | URL | Request) => {
      asked.push(String(address));
      return new Response(JSON.stringify(RUN), { status: 200 });
    };
    const lines = await jobReport(ENV, get as typeof fetch);
    expect(asked).toEqual([
      'https://api.example.invalid/repos/ana/starter/actions/runs/42/attempts/2/jobs?per_page=100',
    ]);
    expect(lines[0]).toMatch(/^disk: \d+\.\d GB free of \d+\.\d GB at /);
    expect(lines.slice(1)).toEqual(stepLines(RUN, 'linux'));
  });

  it.each([
    [{ ...ENV, GITHUB_TOKEN: '' }, 200, 'steps: unknown: no GITHUB_TOKEN in the environment'],
    [
      ENV,
      403,
      'steps: unknown: https://api.example.invalid/repos/ana/starter/actions/runs/42/attempts/2/jobs?per_page=100 answered 403',
    ],
  ])('says in one line what it could not read (%#)', async (env, status, said) => {
    const get = async () => new Response('{}', { status });
    const lines = await jobReport(env, get as typeof fetch);
    expect(lines.slice(1)).toEqual([said]);
  });

  it('reads the disk in gigabytes', () => {
    expect(diskLine('/w', { bavail: 2_621_440, blocks: 36_700_160, bsize: 4096 })).toBe(
      'disk: 10.0 GB free of 140.0 GB at /w',
    );
  });
});
