import type { Page } from '@playwright/test';

export type Theme = 'dark' | 'light';
export type Screen = 'dashboard' | 'board' | 'calendar' | 'editor' | 'settings';

export interface Window {
  theme?: Theme;
  width?: number;
  height?: number;
}

// Each screen as a user reaches it from the dashboard of a fresh start.
const REACH: Record<Screen, (page: Page) => Promise<void>> = {
  dashboard: async () => {},
  board: async (page) => {
    await page.getByRole('navigation', { name: 'Projetos' }).getByRole('button').first().click();
    await page.locator('.board-scroll').waitFor();
  },
  calendar: async (page) => {
    await REACH.board(page);
    await page.getByRole('tab', { name: 'Calendário' }).click();
    await page.locator('.calendar-layout').waitFor();
  },
  editor: async (page) => {
    await REACH.board(page);
    // The first card with labels, a checklist and a deadline: the fullest editor there is.
    await page
      .locator('.card')
      .filter({ has: page.locator('.card-labels') })
      .filter({ has: page.locator('.card-checklist') })
      .filter({ has: page.locator('.due-date') })
      .first()
      .locator('.card-open')
      .click();
    await page.locator('.modal .checklist-summary').waitFor();
  },
  settings: async (page) => {
    await page.locator('.sidebar-bottom .nav-item').click();
    await page.locator('.modal .segmented').waitFor();
  },
};

// Starts the program afresh in a window of the given size with the theme already stored,
// as on a later start, and shows one screen.
export async function openScreen(
  page: Page,
  screen: Screen,
  { theme = 'dark', width = 1280, height = 800 }: Window = {},
): Promise<void> {
  await page.setViewportSize({ width, height });
  await page.addInitScript((stored) => localStorage.setItem('orvalune-theme', stored), theme);
  await page.goto('/');
  await page.locator('.app').waitFor();
  await REACH[screen](page);
}
