// Writes the app's first screen as a static document into build/bench-static, for the
// start-up's second baseline (orvalune-static-screen): the document as the delivered app
// leaves it after its first render in the real window (root attributes included), beside
// the same files. Its script element stays, as a data block of type text/plain, which the
// web view neither fetches nor runs: the packer still finds the module it derives the
// policy from, so the document is packed and answered exactly as the app's is. Made afresh by every `make bench` from
// the build at hand, so it cannot drift from the real screen; the start-up benchmark also
// compares both screens on every run.

import { cpSync, mkdirSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { progress, runProbe, startDisplay } from './lib.mjs';

const root = resolve(import.meta.dirname, '..');
const dist = join(root, 'dist');
const out = join(root, 'build', 'bench-static');

// Waits for the first render to reach the screen, then serialises the document with
// nothing left that would fetch or run a script.
const SNAPSHOT_SCRIPT = `
  const root = document.getElementById('root');
  while (!root.childNodes.length) await new Promise((done) => requestAnimationFrame(done));
  await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  const copy = document.documentElement.cloneNode(true);
  for (const element of copy.querySelectorAll('link[rel="modulepreload"]')) element.remove();
  for (const element of copy.querySelectorAll('script')) element.type = 'text/plain';
  return '<!doctype html>\\n' + copy.outerHTML;
`;

const display = await startDisplay();
try {
  progress('first screen of the app, as a static document');
  const { value: html } = await runProbe(
    join(root, 'build', 'host', 'orvalune-probe'),
    SNAPSHOT_SCRIPT,
    display.env,
  );
  if (typeof html !== 'string' || !html.includes('id="root"')) {
    throw new Error('the app gave no first screen to serialise');
  }
  rmSync(out, { recursive: true, force: true });
  mkdirSync(join(out, 'assets'), { recursive: true });
  for (const name of readdirSync(join(dist, 'assets'))) {
    cpSync(join(dist, 'assets', name), join(out, 'assets', name));
  }
  writeFileSync(join(out, 'index.html'), html);
} finally {
  await display.stop();
}
