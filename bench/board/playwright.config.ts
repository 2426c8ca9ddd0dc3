import { defineConfig } from '@playwright/test';
import shipped from '../../playwright.config.ts';

// The board benchmark in the browser tests' Chromium, one page at a time so that its
// timings do not compete with each other. Runs from scripts/bench, never from `make test`.
export default defineConfig({
  testDir: '.',
  testMatch: '*.bench.ts',
  fullyParallel: false,
  workers: 1,
  timeout: 15 * 60 * 1000,
  reporter: [['line']],
  use: { ...shipped.use, baseURL: undefined },
});
