// The delivered front end with the start-up benchmark's marks (marks.ts): the shipped
// build's configuration, with marks.ts imported before everything else the entry module
// imports, and one mark after the entry module's own code. Written to build/bench-marked,
// which orvalune-marked packs; dist/ and the shipped bundle never see it.

import { fileURLToPath } from 'node:url';
import { mergeConfig, type Plugin } from 'vite';
import shipped from '../../vite.config.ts';

const marks = fileURLToPath(new URL('./marks.ts', import.meta.url));
const entry = fileURLToPath(new URL('../../web/main.tsx', import.meta.url));

function markStartUp(): Plugin {
  return {
    name: 'orvalune-bench-start-up-marks',
    enforce: 'pre',
    transform(code, id) {
      if (id !== entry) return undefined;
      return {
        code: `import ${JSON.stringify(marks)};\n${code}\nperformance.mark('orvalune:evaluated');\n`,
        map: null,
      };
    },
  };
}

export default mergeConfig(shipped, {
  plugins: [markStartUp()],
  build: { outDir: fileURLToPath(new URL('../../build/bench-marked', import.meta.url)) },
});
