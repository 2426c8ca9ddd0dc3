import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { build } from 'vite';
import { afterEach, describe, expect, it } from 'vitest';
import { thirdPartyNotices, type Notice } from './notices';

// A project of its own per case: an entry module and packages under node_modules, each
// given as its files.
type Files = Record<string, string>;
const folders: string[] = [];
afterEach(() => {
  for (const folder of folders.splice(0)) rmSync(folder, { recursive: true, force: true });
});

function pkg(name: string, fields: object, files: Files = {}): Files {
  const found: Files = {
    [`node_modules/${name}/package.json`]: JSON.stringify({
      name,
      version: '1.2.3',
      main: 'index.js',
      ...fields,
    }),
  };
  for (const [file, text] of Object.entries(files)) found[`node_modules/${name}/${file}`] = text;
  return found;
}

async function bundle(files: Files): Promise<{ notices: Notice[]; emitted: string[] }> {
  const root = mkdtempSync(join(tmpdir(), 'notices-'));
  folders.push(root);
  for (const [file, text] of Object.entries(files)) {
    mkdirSync(dirname(join(root, file)), { recursive: true });
    writeFileSync(join(root, file), text);
  }
  const file = join(root, 'notices', 'web.json');
  const output = await build({
    configFile: false,
    root,
    logLevel: 'silent',
    plugins: thirdPartyNotices(file),
    build: { outDir: join(root, 'dist'), rolldownOptions: { input: join(root, 'entry.js') } },
  });
  const emitted = (Array.isArray(output) ? output : [output]).flatMap((result) =>
    'output' in result ? result.output.map((chunk) => chunk.fileName) : [],
  );
  return { notices: JSON.parse(readFileSync(file, 'utf8')) as Notice[], emitted };
}

const MIT = 'MIT License\n\nCopyright (c) Alpha authors\n';
const ISC = 'ISC License\n\nCopyright (c) Beta authors\n';

describe('thirdPartyNotices', () => {
  it('lists each package a bundled module comes from, with its licence, and nothing in dist/', async () => {
    const { notices, emitted } = await bundle({
      'entry.js': "import { alpha } from 'alpha';\nconsole.log(alpha(process.argv));\n",
      ...pkg(
        'alpha',
        { license: 'MIT' },
        {
          'index.js': "import { beta } from 'beta';\nexport const alpha = (x) => beta(x).length;\n",
          LICENSE: MIT,
        },
      ),
      // Reached only through alpha, with its licence file spelled the British way.
      ...pkg(
        'beta',
        { license: 'ISC' },
        { 'index.js': 'export const beta = (x) => x.map(String);\n', 'LICENCE.md': ISC },
      ),
      // Installed, never imported.
      ...pkg('unused', { license: 'MIT' }, { 'index.js': 'export default 1;\n', LICENSE: MIT }),
    });
    expect(notices).toEqual([
      { name: 'alpha', version: '1.2.3', identifier: 'MIT', text: MIT.trim() },
      { name: 'beta', version: '1.2.3', identifier: 'ISC', text: ISC.trim() },
    ]);
    expect(emitted.filter((name) => !name.endsWith('.js'))).toEqual([]);
  });

  it.each([
    [
      'no licence in its package.json',
      {},
      { LICENSE: MIT },
      'gamma@1.2.3 is in the bundle without a licence in its package.json',
    ],
    [
      'no licence file',
      { license: 'MIT' },
      {},
      'gamma@1.2.3 is in the bundle without a licence file',
    ],
  ])(
    'stops the build at a bundled package with %s, naming it',
    async (_, fields, files, message) => {
      const project = {
        'entry.js': "import gamma from 'gamma';\nconsole.log(gamma(process.argv));\n",
        ...pkg('gamma', fields, { 'index.js': 'export default (x) => x.join();\n', ...files }),
      };
      await expect(bundle(project)).rejects.toThrow(message);
      expect(existsSync(join(folders[0], 'notices'))).toBe(false);
    },
  );
});
