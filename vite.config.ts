import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { compactCss } from './scripts/vite/compact-css.ts';
import { executableName } from './scripts/vite/identity.ts';
import { thirdPartyNotices } from './scripts/vite/notices.ts';

const TIME_ZONES = ['UTC', 'America/Sao_Paulo', 'Pacific/Kiritimati', 'Pacific/Pago_Pago'];

// The icon drawing, web/assets/icon.svg, is served under the executable's name, so that
// each product built on this one has an icon address of its own: /assets/<name>-icon.svg.
const ICON_SOURCE = 'assets/icon.svg'; // as Rolldown names it, from the root web/
const ICON_FILE = `assets/${executableName(fileURLToPath(new URL('CMakeLists.txt', import.meta.url)))}-icon.svg`;

// The host packs all of dist/ into its executable and serves each file under its path:
// the entry document, the script, one style sheet, and every font, picture or other file
// the page imports, under assets/ by its own name, and the files of web/public/ at the root
// by theirs. Nothing is inlined as a data: address, which the policy refuses for fonts.
export default defineConfig({
  root: 'web',
  // './' names the page's files relative to its entry document (./assets/…), which holds
  // for a page shown only at the origin's root, as the board is. A page with a router is
  // reloaded at deeper addresses too (/nota/42/editar), where ./assets/ would ask for
  // /nota/42/assets/… and get the entry document back; '/' names them from the root and
  // works at any depth (scripts/remove-demo sets it for the starter page).
  base: './',
  // What the page fetches by a fixed name (a JSON file, a WebAssembly module) goes in
  // web/public/: copied to the root of dist/ unchanged and packed like every other file.
  // The board has none.
  publicDir: 'public',
  // The notices of the packages in the bundle, beside dist/ rather than in it: the
  // packages' copyright files take them from there (host/packaging/notices.cmake).
  plugins: [
    react(),
    thirdPartyNotices(fileURLToPath(new URL('dist-notices/web.json', import.meta.url))),
  ],
  // `make dev`: the development build of the host opens exactly this address (devServer in
  // host/src/config.cpp), so another port would leave its window blank.
  server: { host: '127.0.0.1', port: 5173, strictPort: true },
  // After the imports are inlined: the one sheet without its comments and layout.
  css: { postcss: { plugins: [compactCss()] } },
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    assetsInlineLimit: 0,
    cssCodeSplit: false,
    // The style sheet ships with every rule, declaration and value as written, compacted
    // only (css.postcss above). Lightning CSS minification reorders declarations inside
    // rules and rewrites media queries and values; the sheet's order is part of its cascade.
    cssMinify: false,
    modulePreload: false,
    rolldownOptions: {
      output: {
        entryFileNames: 'assets/index-[hash].js',
        chunkFileNames: 'assets/index-[hash].js',
        assetFileNames: (asset) => {
          if (asset.names.some((name) => name.endsWith('.css')))
            return 'assets/index-[hash][extname]';
          if (asset.originalFileNames.includes(ICON_SOURCE)) return ICON_FILE;
          return 'assets/[name][extname]';
        },
      },
    },
  },
  test: {
    root: '.',
    environment: 'jsdom',
    setupFiles: ['web/test-setup.ts'],
    // Date labels and deadlines must read the written day in every zone, so files
    // named *.tz.test.* run once per zone below, from UTC+14 to UTC-11.
    projects: [
      {
        extends: true,
        test: {
          name: 'web',
          include: ['web/**/*.test.{ts,tsx}'],
          exclude: ['web/**/*.tz.test.{ts,tsx}'],
        },
      },
      // The build's own tooling, in Node.js as Vite runs it, without the page's set-up, and
      // the scripts' own helpers (check-page's steps).
      {
        test: {
          name: 'build',
          include: ['scripts/vite/**/*.test.ts', 'scripts/*.test.ts'],
          environment: 'node',
        },
      },
      // The CI jobs' scripts, in Node.js as the jobs run them.
      { test: { name: 'ci', include: ['scripts/ci/**/*.test.ts'], environment: 'node' } },
      ...TIME_ZONES.map((zone) => ({
        extends: true as const,
        test: {
          name: zone,
          include: ['web/**/*.tz.test.{ts,tsx}'],
          env: { TZ: zone },
        },
      })),
    ],
  },
});
