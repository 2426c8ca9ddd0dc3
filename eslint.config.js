import js from '@eslint/js';
import { defineConfig, globalIgnores } from 'eslint/config';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';

export default defineConfig([
  globalIgnores([
    'dist/',
    'build*/',
    'node_modules/',
    'test-results/',
    'playwright-report/',
    'screenshots/',
    // Bodies of async functions that the host's test probe runs in the page, with a bare
    // `return` and `await` at the top level, which no module or script may have.
    '**/*.probe.js',
  ]),
  js.configs.recommended,
  tseslint.configs.recommended,
  {
    // The front end, and the starter page that scripts/remove-demo puts in its place.
    files: ['**/web/**/*.{ts,tsx}'],
    extends: [reactHooks.configs.flat.recommended],
    languageOptions: { globals: globals.browser },
  },
  {
    // Everything outside the front end runs in Node.js: tests, scripts, configuration.
    files: ['**/*.{js,mjs,cjs,ts}'],
    ignores: [
      '**/web/**',
      'host/tests/fixture-web/**',
      'host/tests/packed-fixture/**',
      'scripts/check-page.listen.js',
    ],
    languageOptions: { globals: globals.node },
  },
  {
    // The host's own test pages, the packed table's test folder, and what scripts/check-page
    // installs in the product's page.
    files: [
      'host/tests/fixture-web/**/*.js',
      'host/tests/packed-fixture/**/*.js',
      'scripts/check-page.listen.js',
    ],
    languageOptions: { globals: globals.browser },
  },
]);
