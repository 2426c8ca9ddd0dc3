import type { Page } from '@playwright/test';
import { clearStorage } from './attach/fixtures';
import { DEMO_PROJECTS } from '../web/model/demo.ts';

const [FIRST_PROJECT] = DEMO_PROJECTS;
// The first card with labels, a checklist and a deadline: the fullest editor there is.
const FULLEST_CARD = FIRST_PROJECT.columns
  .flatMap((column) => column.cards)
  .find((task) => task.labels.length > 0 && task.checklist.total > 0 && task.dueDate !== '')!;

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
    // Found by its label's text, not its name: in a narrow window the label is hidden.
    await page
      .getByRole('navigation', { name: 'Projetos' })
      .getByRole('button')
      .filter({ has: page.getByText(FIRST_PROJECT.title, { exact: true }) })
      .click();
    await page.locator('.board-scroll').waitFor();
  },
  calendar: async (page) => {
    await REACH.board(page);
    await page.getByRole('tab', { name: 'Calendário', exact: true }).click();
    await page.locator('.calendar-layout').waitFor();
  },
  editor: async (page) => {
    await REACH.board(page);
    await page.getByRole('button', { name: FULLEST_CARD.title, exact: true }).click();
    await page.locator('.modal .checklist-summary').waitFor();
  },
  settings: async (page) => {
    await page
      .getByRole('complementary', { name: 'Navegação principal' })
      .getByRole('button')
      .filter({ has: page.getByText('Configurações', { exact: true }) })
      .click();
    await page.locator('.modal .segmented').waitFor();
  },
};

// Starts the program afresh with only the theme stored, as on a later start, and shows one
// screen; in a window of the given size, where a size is given (the program's own window is
// 1280 by 800 and keeps its size).
export async function openScreen(
  page: Page,
  screen: Screen,
  { theme = 'dark', width, height }: Window = {},
): Promise<void> {
  if (width !== undefined || height !== undefined) {
    await page.setViewportSize({ width: width ?? 1280, height: height ?? 800 });
  }
  await clearStorage(page);
  await page.addInitScript((stored) => localStorage.setItem('orvalune-theme', stored), theme);
  await page.goto('/');
  await page.locator('.app').waitFor();
  await REACH[screen](page);
}
