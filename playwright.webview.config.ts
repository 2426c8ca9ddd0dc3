import { defineConfig } from '@playwright/test';
import base from './playwright.config';

// The browser tests against the page of a running program, attached over the DevTools
// protocol (e2e/attach/): `npm run test:webview`. The installed Windows program when
// ORVALUNE_WEBVIEW_PROGRAM names it (with ORVALUNE_WEBVIEW_ORIGIN), Debian's Chromium showing
// orvalune-serve's page otherwise. Tests that need a browser of their own skip themselves.
process.env.ORVALUNE_ATTACH = '1';
const realProgram = Boolean(process.env.ORVALUNE_WEBVIEW_PROGRAM);

export default defineConfig({
  ...base,
  // The real program serves its own page; Chromium shows what orvalune-serve serves.
  globalSetup: realProgram ? undefined : base.globalSetup,
  // One window at a time on the desktop: two would take the keyboard's focus from each other.
  workers: realProgram ? 1 : base.workers,
  outputDir: 'test-results/webview',
});
