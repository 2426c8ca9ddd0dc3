import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { test } from '@playwright/test';
import { openScreen, type Screen, type Theme } from '../e2e/screens';

const OUT = resolve(import.meta.dirname, '../screenshots');
mkdirSync(OUT, { recursive: true });

const SHOTS: { screen: Screen; theme: Theme; width: number }[] = [
  ...(['dark', 'light'] as const).flatMap((theme) =>
    (['dashboard', 'board', 'editor', 'settings'] as const).map((screen) => ({
      screen,
      theme,
      width: 1280,
    })),
  ),
  { screen: 'board', theme: 'dark', width: 1100 },
  { screen: 'board', theme: 'dark', width: 760 },
];

for (const { screen, theme, width } of SHOTS) {
  const name = `${screen}-${theme}-${width}`;
  test(name, async ({ page }) => {
    await openScreen(page, screen, { theme, width, height: 800 });
    // Park the pointer on the window's last pixel, where it hovers nothing.
    await page.mouse.move(width - 1, 799);
    await page.screenshot({ path: `${OUT}/${name}.png`, animations: 'disabled' });
  });
}
