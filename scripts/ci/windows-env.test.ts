import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PLATFORM_SOURCE, envLines, main, parseIdentity, readAppOrigin } from './windows-env.mjs';

describe('identity.env as CMake writes it', () => {
  it.each([
    ["PRODUCT_NAME='Zephyr Tool'", { PRODUCT_NAME: 'Zephyr Tool' }],
    ["PUBLISHER='Ana'\\''s Tools'", { PUBLISHER: "Ana's Tools" }],
    ["# Written by CMake\n\nVERSION='2.0.1'\n", { VERSION: '2.0.1' }],
    ["SUMMARY=''", { SUMMARY: '' }],
  ])('%j', (text, names) => {
    expect(parseIdentity(text)).toEqual(names);
  });

  it.each(['VERSION=2.0.1', "VERSION='2.0.1", "VERSION='it's'"])('refuses %j', (text) => {
    expect(() => parseIdentity(text)).toThrow(/not a quoted assignment/);
  });
});

describe('the application origin', () => {
  it("is read from the Windows platform's appOrigin()", async () => {
    const origin = readAppOrigin(await readFile(PLATFORM_SOURCE, 'utf8'));
    expect(origin).toMatch(/^http:\/\/[a-z0-9-]+\.localhost$/);
  });

  it('is refused when appOrigin() returns no literal address', () => {
    expect(() => readAppOrigin('std::string_view appOrigin() { return kOrigin; }')).toThrow(
      /no appOrigin\(\)/,
    );
  });
});

describe('the command line', () => {
  let folder: string;
  let errors: string[];
  beforeEach(async () => {
    folder = await mkdtemp(join(tmpdir(), 'windows-env-'));
    const identity = [
      "PRODUCT_NAME='Zephyr Tool'",
      "IDENTIFIER='org.example.zephyr'",
      "EXECUTABLE='zephyr'",
      "VERSION='2.0.1'",
    ];
    await writeFile(join(folder, 'identity.env'), identity.join('\n') + '\n');
    errors = [];
    vi.spyOn(console, 'error').mockImplementation((line: string) => void errors.push(line));
    vi.spyOn(process.stdout, 'write').mockImplementation(() => true);
  });
  afterEach(async () => {
    vi.restoreAllMocks();
    await rm(folder, { recursive: true, force: true });
  });

  it('writes the names, the installed program and its origin to the job environment', async () => {
    const githubEnv = join(folder, 'github-env');
    await writeFile(githubEnv, 'EARLIER=kept\n');
    const status = await main(
      ['--artifacts', folder, '--local-app-data', 'C:\\Users\\ci\\AppData\\Local'],
      {
        GITHUB_ENV: githubEnv,
      },
    );
    expect({ status, errors }).toEqual({ status: 0, errors: [] });
    const written = await readFile(githubEnv, 'utf8');
    expect(written).toMatch(/^EARLIER=kept\n/);
    expect(written).toContain(
      'ORVALUNE_CI_INSTALL_DIR=C:\\Users\\ci\\AppData\\Local\\Programs\\Zephyr Tool\n',
    );
    expect(written).toContain(
      'ORVALUNE_WEBVIEW_PROGRAM=C:\\Users\\ci\\AppData\\Local\\Programs\\Zephyr Tool\\zephyr.exe\n',
    );
    expect(written).toMatch(/\nORVALUNE_WEBVIEW_ORIGIN=http:\/\/[a-z0-9-]+\.localhost\n/);
  });

  it('takes the install folder from LOCALAPPDATA', async () => {
    const githubEnv = join(folder, 'github-env');
    expect(
      await main(['--artifacts', folder], { GITHUB_ENV: githubEnv, LOCALAPPDATA: 'D:\\Local' }),
    ).toBe(0);
    expect(await readFile(githubEnv, 'utf8')).toContain(
      'ORVALUNE_CI_INSTALL_DIR=D:\\Local\\Programs\\Zephyr Tool\n',
    );
  });

  it.each([
    [[], {}, /--artifacts is required/],
    [['--artifacts'], {}, /--artifacts needs a folder/],
    [['--artifacts', '--local-app-data', 'C:\\'], {}, /--artifacts needs a folder/],
    [['--folder', 'x'], {}, /unknown argument --folder/],
    [['--artifacts', 'x'], {}, /no LOCALAPPDATA/],
  ])('refuses %j with the usage', async (args, env, problem) => {
    expect(await main(args, env)).toBe(2);
    expect(errors.join('\n')).toMatch(problem);
    expect(errors.join('\n')).toContain('usage: node scripts/ci/windows-env.mjs');
  });

  it('fails in one line without identity.env', async () => {
    await rm(join(folder, 'identity.env'));
    expect(await main(['--artifacts', folder], { LOCALAPPDATA: 'C:\\' })).toBe(1);
    expect(errors).toEqual([expect.stringMatching(/^windows-env: .*identity\.env/)]);
  });

  it('refuses a value that would span lines of the job environment', () => {
    expect(() => envLines({ NAME: 'one\ntwo' })).toThrow(/NAME would span lines/);
  });
});
