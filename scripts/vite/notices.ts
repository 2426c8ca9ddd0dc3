import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';
import type { Plugin } from 'vite';

/** One package whose modules are in the bundle, as Vite's own licence collection reads it. */
export interface Notice {
  name: string;
  version: string;
  /** The licence's SPDX expression, from the package's package.json. */
  identifier: string;
  /** The package's licence file, word for word. */
  text: string;
}

// Vite's licence collection (build.license) writes here, inside the bundle; the plugin
// takes it out again before anything is written.
const COLLECTED = 'third-party-licences.json';

/**
 * The third-party notices of the script bundle, from the modules actually in it: every
 * package under node_modules that a chunk holds a module of, with its licence's name and
 * text. Vite's own build.license finds them (from each chunk's module list, so a package
 * only imported for its types, or shaken out entirely, is not listed); this plugin takes
 * that list out of dist/, which the host packs into its executable whole, writes it to
 * `file` for the packages' copyright files, and stops the build at a bundled package
 * without a licence's name or text, whose code could not be passed on.
 */
export function thirdPartyNotices(file: string): Plugin[] {
  return [
    {
      name: 'orvalune-third-party-notices:collect',
      apply: 'build',
      config: () => ({ build: { license: { fileName: COLLECTED } } }),
    },
    {
      name: 'orvalune-third-party-notices:write',
      apply: 'build',
      generateBundle: {
        // After every other plugin's, Vite's licence collection among them.
        order: 'post',
        handler(_, bundle) {
          const collected = bundle[COLLECTED];
          if (collected?.type !== 'asset') {
            this.error(`no ${COLLECTED} in the bundle: Vite's build.license did not run`);
          }
          delete bundle[COLLECTED];
          const found = JSON.parse(String(collected.source)) as Partial<Notice>[];
          const notices: Notice[] = [];
          for (const { name, version, identifier, text } of found) {
            if (!identifier || !text) {
              const missing = identifier ? 'licence file' : 'licence in its package.json';
              this.error(`${name}@${version} is in the bundle without a ${missing}`);
            }
            notices.push({ name: name!, version: version!, identifier, text });
          }
          mkdirSync(dirname(file), { recursive: true });
          writeFileSync(file, `${JSON.stringify(notices, null, 2)}\n`);
        },
      },
    },
  ];
}
