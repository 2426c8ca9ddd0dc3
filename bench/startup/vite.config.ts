// The delivered front end with the start-up benchmark's marks: the shipped build's
// configuration, with marks.ts imported before everything else the entry module imports,
// one mark before the entry module's own code (its imports, hoisted, have been evaluated
// by then) and, after it, the first commit (the entry module renders synchronously) and
// the style and layout of that first screen, forced at once so that what remains until
// the first paint is painting. Written to build/bench-marked, which orvalune-marked packs;
// dist/ and the shipped bundle never see it.

import { fileURLToPath } from 'node:url';
import { mergeConfig, type Plugin } from 'vite';
import shipped from '../../vite.config.ts';

const marks = fileURLToPath(new URL('./marks.ts', import.meta.url));
const entry = fileURLToPath(new URL('../../web/main.tsx', import.meta.url));

// Without content in #root there was no commit to mark, and the benchmark says so.
const AFTER_ENTRY = `
if (document.getElementById('root')?.childNodes.length) {
  performance.mark('orvalune:committed');
  document.getElementById('root').getBoundingClientRect();
  performance.mark('orvalune:laid-out');
}
`;

function markStartUp(): Plugin {
  return {
    name: 'orvalune-bench-start-up-marks',
    enforce: 'pre',
    transform(code, id) {
      if (id !== entry) return undefined;
      return {
        code: `import ${JSON.stringify(marks)};\nperformance.mark('orvalune:evaluated');\n${code}\n${AFTER_ENTRY}`,
        map: null,
      };
    },
  };
}

export default mergeConfig(shipped, {
  plugins: [markStartUp()],
  build: { outDir: fileURLToPath(new URL('../../build/bench-marked', import.meta.url)) },
});
