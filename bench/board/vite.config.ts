// The front end built with the board at scale, for the benchmark only: the shipped
// build's configuration, with the model's demonstration data and summaries swapped for
// the generated board and counted summaries. Written to build/bench-web, which
// orvalune-serve-board packs; dist/ and the shipped bundle never see it.

import { fileURLToPath } from 'node:url';
import { mergeConfig, type Plugin } from 'vite';
import shipped from '../../vite.config.ts';

const here = (file: string) => fileURLToPath(new URL(file, import.meta.url));
const modelIndex = fileURLToPath(new URL('../../web/model/index.ts', import.meta.url));

const SWAPPED: Record<string, string> = {
  './demo': here('./large-board.ts'),
  './summaries': here('./counted-summaries.ts'),
};

// Only the model's own re-exports are swapped, so the replacements can still import the
// real modules themselves.
function swapModelModules(): Plugin {
  return {
    name: 'orvalune-bench-swap-model',
    enforce: 'pre',
    resolveId(source, importer) {
      return importer === modelIndex ? SWAPPED[source] : undefined;
    },
  };
}

export default mergeConfig(shipped, {
  plugins: [swapModelModules()],
  build: { outDir: here('../../build/bench-web') },
});
