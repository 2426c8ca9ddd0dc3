import { execFile } from 'node:child_process';
import { chmod, mkdir, mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';

const run = promisify(execFile);

/** Runs a script of scripts/ci/; resolves with its status and output, failing or not. */
async function script(name: string, args: string[], env: Record<string, string>) {
  try {
    const { stdout, stderr } = await run(join(import.meta.dirname, name), args, { env });
    return { status: 0, output: stdout + stderr };
  } catch (error) {
    const { code, stdout, stderr } = error as { code: number; stdout: string; stderr: string };
    return { status: code, output: stdout + stderr };
  }
}

let work: string;
beforeEach(async () => {
  work = await mkdtemp(join(tmpdir(), 'ci-release-'));
});
afterEach(async () => {
  await rm(work, { recursive: true, force: true });
});

describe('release-files', () => {
  beforeEach(async () => {
    const artifacts = join(work, 'artifacts');
    await mkdir(artifacts);
    await writeFile(
      join(artifacts, 'identity.env'),
      "PRODUCT_NAME='Zephyr Tool'\nVERSION='2.0.1'\n",
    );
    await writeFile(join(artifacts, 'zephyr_2.0.1_amd64.deb'), 'deb');
    await writeFile(join(artifacts, 'zephyr-2.0.1-x64.msi'), 'msi');
  });
  const env = { PATH: process.env.PATH ?? '', GITHUB_REF_NAME: 'v2.0.1', GITHUB_SHA: 'abc123' };

  it.each([
    ['true', /are signed with the publisher's certificate/],
    ['false', /are not signed/],
  ])('publishes the files with their SHA256SUMS; signed=%s', async (signed, note) => {
    const out = join(work, 'release');
    const { status, output } = await script(
      'release-files',
      [join(work, 'artifacts'), out, signed],
      env,
    );
    expect({ status, output }).toMatchObject({ status: 0 });
    expect((await readdir(join(out, 'files'))).sort()).toEqual([
      'SHA256SUMS',
      'zephyr-2.0.1-x64.msi',
      'zephyr_2.0.1_amd64.deb',
    ]);
    await expect(
      run('sha256sum', ['--check', '--strict', 'SHA256SUMS'], { cwd: join(out, 'files') }),
    ).resolves.toBeTruthy();
    const notes = await readFile(join(out, 'notes.md'), 'utf8');
    expect(notes).toMatch(/^Zephyr Tool 2\.0\.1, built from commit abc123\./);
    expect(notes).toMatch(note);
  });

  it.each([
    [
      { GITHUB_REF_NAME: 'v2.0.2' },
      'true',
      /the tag 'v2\.0\.2' does not name the version built, 2\.0\.1/,
    ],
    [{ GITHUB_REF_NAME: '2.0.1' }, 'true', /the tag '2\.0\.1' does not name/],
    [{}, '', /signed is '', not true or false/],
  ])('refuses %j with signed=%j', async (changed, signed, problem) => {
    const out = join(work, 'release');
    const result = await script('release-files', [join(work, 'artifacts'), out, signed], {
      ...env,
      ...changed,
    });
    expect(result.status).toBe(1);
    expect(result.output).toMatch(problem);
  });
});

describe('sign-windows-files', () => {
  const pfx = Buffer.from([0x30, 0x82, 0x00, 0xff, 0x0a, 0x27, 0x22]);
  const password = 'pa$$ \'word"';
  let env: Record<string, string>;
  beforeEach(async () => {
    // A make that records what it was given, and what the files it was named hold.
    const bin = join(work, 'bin');
    await mkdir(bin);
    await writeFile(
      join(bin, 'make'),
      `#!/usr/bin/env bash
for argument; do
  case $argument in SIGN_PFX=* | SIGN_PASSWORD_FILE=*)
    file=\${argument#*=}
    echo "\${argument%%=*} $(stat -c %a "$file") $(base64 -w0 "$file") $file" >>"$MAKE_LOG" ;;
  *) echo "argument $argument" >>"$MAKE_LOG" ;;
  esac
done
env | grep -c '^SIGN_PFX_' >>"$MAKE_LOG" || true
`,
    );
    await chmod(join(bin, 'make'), 0o755);
    env = {
      PATH: `${bin}:${process.env.PATH}`,
      RUNNER_TEMP: work,
      GITHUB_OUTPUT: join(work, 'output'),
      MAKE_LOG: join(work, 'make.log'),
    };
  });

  it('hands make the secrets as private files, removed after, never printed', async () => {
    const { status, output } = await script('sign-windows-files', [], {
      ...env,
      SIGN_PFX_BASE64: pfx.toString('base64'),
      SIGN_PFX_PASSWORD: password,
      SIGN_TIMESTAMP_URL: 'http://timestamp.example.test',
    });
    expect({ status, output }).toEqual({ status: 0, output: '' });
    const log = (await readFile(env.MAKE_LOG, 'utf8')).trim().split('\n');
    const given = Object.fromEntries(
      log
        .filter((line) => line.startsWith('SIGN_'))
        .map((line) => [line.split(' ')[0], line.split(' ')]),
    );
    expect(given.SIGN_PFX.slice(1, 3)).toEqual(['600', pfx.toString('base64')]);
    expect(given.SIGN_PASSWORD_FILE.slice(1, 3)).toEqual([
      '600',
      Buffer.from(password).toString('base64'),
    ]);
    expect(log).toContain('argument windows-package');
    expect(log).toContain('argument SIGN_TIMESTAMP_URL=http://timestamp.example.test');
    // make's commands never see the secrets' variables.
    expect(log.at(-1)).toBe('0');
    expect((await readdir(work)).filter((name) => name.startsWith('signing.'))).toEqual([]);
    expect(await readFile(env.GITHUB_OUTPUT, 'utf8')).toBe('signed=true\n');
  });

  it('leaves the files unsigned without the secrets, and says so', async () => {
    const { status, output } = await script('sign-windows-files', [], env);
    expect(status).toBe(0);
    expect(output).toMatch(/unsigned: the repository has no signing secrets/);
    expect(await readFile(env.GITHUB_OUTPUT, 'utf8')).toBe('signed=false\n');
    await expect(readFile(env.MAKE_LOG)).rejects.toThrow();
  });

  it.each([
    [{ SIGN_PFX_PASSWORD: password }, /SIGN_PFX_PASSWORD is set but SIGN_PFX_BASE64 is not/],
    [
      { SIGN_PFX_BASE64: pfx.toString('base64') },
      /SIGN_PFX_BASE64 is set but SIGN_PFX_PASSWORD is not/,
    ],
    [
      { SIGN_PFX_BASE64: 'not base64!', SIGN_PFX_PASSWORD: password },
      /SIGN_PFX_BASE64 is not base64/,
    ],
  ])('stops on half the secrets or a broken one: %j', async (secrets, problem) => {
    const { status, output } = await script('sign-windows-files', [], { ...env, ...secrets });
    expect(status).toBe(1);
    expect(output).toMatch(problem);
    expect(output).not.toContain(password);
    await expect(readFile(env.MAKE_LOG)).rejects.toThrow();
    expect((await readdir(work)).filter((name) => name.startsWith('signing.'))).toEqual([]);
  });
});
