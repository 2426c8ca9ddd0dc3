import { mkdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { test } from '@playwright/test';
import { openScreen, type Screen, type Theme } from '../e2e/screens';
import { ACCENT_PALETTE } from '../web/model/records.ts';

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

// The accent as text, with each accent of the palette in the dark theme, where the darkest
// accents are hardest to read: the dashboard's active sprints and the board's sprint chip.
for (const accent of ACCENT_PALETTE) {
  const name = `accent-${accent.slice(1)}-dark`;
  test(name, async ({ page }) => {
    await page.addInitScript((stored) => localStorage.setItem('orvalune-accent', stored), accent);
    await openScreen(page, 'dashboard', { theme: 'dark' });
    await page.mouse.move(1279, 799);
    await page
      .locator('.active-sprints-strip')
      .screenshot({ path: `${OUT}/${name}-sprints.png`, animations: 'disabled' });
    await page.getByRole('navigation', { name: 'Projetos' }).getByRole('button').first().click();
    await page.mouse.move(1279, 799);
    await page
      .locator('.header-center')
      .screenshot({ path: `${OUT}/${name}-chip.png`, animations: 'disabled' });
  });
}
