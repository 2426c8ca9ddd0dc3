import { defineConfig } from '@playwright/test';
import base from '../playwright.config';

// The browser tests' set-up and browser, pointed at the screenshot runs instead of the specs.
export default defineConfig({
  ...base,
  testDir: '.',
  testMatch: 'screenshots.shoot.ts',
  globalSetup: '../e2e/serve-setup.ts',
  outputDir: '../test-results/screenshots',
});
