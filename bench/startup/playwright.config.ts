import { defineConfig } from '@playwright/test';
import shipped from '../../playwright.config.ts';

// The start-up trace in the browser tests' Chromium, alone on the machine's cores. Runs
// from scripts/bench, never from `make test`.
export default defineConfig({
  testDir: '.',
  testMatch: '*.bench.ts',
  workers: 1,
  timeout: 5 * 60 * 1000,
  reporter: [['line']],
  use: { ...shipped.use, baseURL: undefined },
});
