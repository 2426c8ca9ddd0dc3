import { defineConfig } from '@playwright/test';
import shipped from '../playwright.config.ts';

// The benchmarks in the browser tests' Chromium (bench/*/*.bench.ts), one page at a time
// so that their timings do not compete with each other. bench/run.mjs runs each folder's
// on its own; never run from `make test`.
export default defineConfig({
  testDir: '.',
  testMatch: '*/*.bench.ts',
  fullyParallel: false,
  workers: 1,
  timeout: 15 * 60 * 1000,
  reporter: [['line']],
  use: { ...shipped.use, baseURL: undefined },
});
