// The Windows program as the installers install it, stripped, against the same program as
// linked with its debugging data: the executable and both installers, each made both ways in
// this run. Nothing when there is no Windows build (make windows-package makes one).

import { spawnSync } from 'node:child_process';
import { appendFileSync, copyFileSync, existsSync, statSync } from 'node:fs';
import { basename, join } from 'node:path';

/** @param {string} command @param {string[]} args @param {string} cwd */
function check(command, args, cwd) {
  const result = spawnSync(command, args, {
    cwd,
    encoding: 'utf8',
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  if (result.status !== 0) {
    throw new Error(`${command} ${args.join(' ')} exited with ${result.status}: ${result.stderr}`);
  }
  return result.stdout;
}

/** A shell word as make-installers' settings are written (single-quoted). */
const word = (text) => `'${text.replaceAll("'", "'\\''")}'`;

/**
 * @param {string} root the project's folder
 * @param {string} executable the executable's name, without .exe
 * @param {string} work a folder of this run's own
 */
export function windowsSizes(root, executable, work) {
  const build = join(root, 'build-windows');
  const settings = join(build, 'generated', 'installers.settings');
  if (!existsSync(settings)) return undefined;
  const unstrippedTarget = `${executable}-unstripped`;
  check('cmake', ['--build', build, '--target', 'windows-package', unstrippedTarget], root);

  const [msi, setup] = check(
    'bash',
    ['-c', '. "$1" && printf "%s\\n" "$MSI" "$SETUP"', '_', settings],
    root,
  )
    .trim()
    .split('\n');
  const shipped = join(build, 'host', `${executable}.exe`);
  const unstripped = join(build, 'host', `${unstrippedTarget}.exe`);

  // The installers of the unstripped program: the build's settings, with the executable
  // and the outputs replaced (make-installers reads the last assignment).
  const copy = join(work, 'installers.settings');
  copyFileSync(settings, copy);
  const unstrippedMsi = join(work, basename(msi));
  const unstrippedSetup = join(work, basename(setup));
  appendFileSync(
    copy,
    [
      `STAGE=${word(join(work, 'windows-stage'))}`,
      `MSI=${word(unstrippedMsi)}`,
      `SETUP=${word(unstrippedSetup)}`,
      `FILES[0]=${word(`${executable}.exe|${unstripped}`)}`,
      '',
    ].join('\n'),
  );
  check(join(root, 'host', 'packaging', 'windows', 'make-installers'), [copy], root);

  const size = (file) => statSync(file).size;
  return {
    exe: { shipped: size(shipped), unstripped: size(unstripped) },
    msi: { shipped: size(msi), unstripped: size(unstrippedMsi) },
    setup: { shipped: size(setup), unstripped: size(unstrippedSetup) },
  };
}
