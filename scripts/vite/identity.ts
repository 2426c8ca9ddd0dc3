import { readFileSync } from 'node:fs';

/**
 * The executable's name as the identity at the top of CMakeLists.txt writes it: the front
 * end is built before CMake runs, so it reads the name where it is written.
 */
export function executableName(cmakeLists: string): string {
  const match = /^set\(ORVALUNE_EXECUTABLE_NAME "([^"]+)"\)/m.exec(
    readFileSync(cmakeLists, 'utf8'),
  );
  if (!match) throw new Error(`${cmakeLists} sets no ORVALUNE_EXECUTABLE_NAME`);
  return match[1];
}
