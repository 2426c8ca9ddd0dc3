// Debian's Chromium as every browser test starts it, launched by Playwright or started as
// the attached program: never a downloaded browser, and with the flags that keep it from
// reaching for services this closed machine cannot reach.

export const CHROMIUM_PATH = '/usr/bin/chromium';

export const CHROMIUM_FLAGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
];
