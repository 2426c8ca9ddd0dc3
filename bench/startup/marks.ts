// The start-up benchmark's first mark, evaluated before any other module of the app: the
// start of evaluation. The marks after it come with the entry module itself
// (vite.config.ts beside this file). Only the benchmark's build carries them.

performance.mark('orvalune:evaluate');
