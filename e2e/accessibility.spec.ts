import AxeBuilder from '@axe-core/playwright';
import type { Page } from '@playwright/test';
import { attached, expect, realProgram, test } from './attach/fixtures';
import { DEMO_PROJECTS } from '../web/model/demo.ts';
import { column, sidebar } from './app-user';
import { openScreen, type Screen, type Theme } from './screens';

const FIRST_COLUMN = DEMO_PROJECTS[0].columns[0].title;

// axe-core over every screen and dialog of the program in both themes. A violation of
// serious or critical impact fails, unless the design itself requires it; those few are
// excluded below by rule and element, each with the reason, and nothing else is.

type Scene = {
  name: string;
  screen: Screen;
  // What a user does from that screen to reach the scene.
  then?: (page: Page) => Promise<void>;
};

const SCENES: Scene[] = [
  { name: 'dashboard', screen: 'dashboard' },
  { name: 'board', screen: 'board' },
  {
    name: 'roadmap',
    screen: 'board',
    then: async (page) => {
      await page.getByRole('tab', { name: 'Roadmap', exact: true }).click();
    },
  },
  { name: 'calendar', screen: 'calendar' },
  { name: 'task editor, existing card', screen: 'editor' },
  {
    name: 'task editor, new card',
    screen: 'board',
    then: async (page) => {
      await column(page, FIRST_COLUMN)
        .getByRole('button', { name: 'Adicionar', exact: true })
        .click();
      await page.getByRole('dialog', { name: 'Nova tarefa', exact: true }).waitFor();
    },
  },
  {
    name: 'new-project dialog',
    screen: 'dashboard',
    then: async (page) => {
      await sidebar(page).getByRole('button', { name: 'Novo projeto', exact: true }).click();
      await page.getByRole('dialog', { name: 'Novo projeto', exact: true }).waitFor();
    },
  },
  { name: 'settings dialog', screen: 'settings' },
];

const THEMES: Theme[] = ['dark', 'light'];

// Violations the design itself requires, each allowed on exactly these elements and only
// for its rule and theme; any other element breaking the same rule still fails.
type Allowance = { rule: string; themes: Theme[]; selectors: string[] };
const REQUIRED_BY_DESIGN: Allowance[] = [
  {
    // The light theme's --muted (#746d63) on --surface (#e9e5de) is 4.06:1 and on a done
    // card's surface mix 4.29:1, under the 4.5:1 that small text needs.
    rule: 'color-contrast',
    themes: ['light'],
    selectors: [
      '.sidebar .nav-label',
      '.sidebar-heading > span',
      '.brand strong span',
      '.add-card',
      '.board-preview > small',
      '.active-sprint-preview > small',
      '.active-sprint-period',
      '.active-sprint-period > span',
      '.record-preview > small',
      '.milestone-date',
      '.mini-month-weekdays > span',
      '.card.done h3 span',
    ],
  },
  {
    // A card is one button (role "button", opens the editor) that holds its own completion
    // and open buttons.
    rule: 'nested-interactive',
    themes: ['dark', 'light'],
    selectors: ['.card'],
  },
];

async function allowed(page: Page, rule: string, theme: Theme, target: string): Promise<boolean> {
  const selectors = REQUIRED_BY_DESIGN.filter(
    (allowance) => allowance.rule === rule && allowance.themes.includes(theme),
  ).flatMap((allowance) => allowance.selectors);
  if (selectors.length === 0) return false;
  return page
    .locator(target)
    .evaluate((element, list) => list.some((selector) => element.matches(selector)), selectors);
}

// axe's usual run opens a page of its own beside the one checked, which the web view of a
// running program cannot: attached, it runs in its legacy mode, inside the page alone (the
// page has no frames, which that mode would leave out).
function axe(page: Page): AxeBuilder {
  return new AxeBuilder({ page }).setLegacyMode(attached);
}

test('axe, as it runs attached, still finds a violation planted in the page', async ({ page }) => {
  test.skip(
    realProgram,
    "plants an element in the page: the real program's page is checked as it is",
  );
  await openScreen(page, 'dashboard', { theme: 'light' });
  await page.evaluate(() => {
    const unnamed = document.createElement('button');
    unnamed.id = 'planted';
    document.body.append(unnamed);
  });
  const { violations } = await new AxeBuilder({ page })
    .setLegacyMode(true)
    .include('#planted')
    .analyze();
  expect(
    violations.map(({ id, nodes }) => [id, nodes.map(({ target }) => target.join(' '))]),
  ).toEqual([['button-name', ['#planted']]]);
});

for (const theme of THEMES) {
  for (const scene of SCENES) {
    test(`${scene.name}, ${theme} theme: no serious or critical axe violation`, async ({
      page,
    }) => {
      // axe checks the contrast of every text on the page, which takes a while on the board.
      test.setTimeout(120_000);
      test.skip(
        attached && !realProgram && theme === 'dark',
        'minutes attached to Chromium for what the launched run already shows in Chromium; the light theme, with its stored choice, stands for both',
      );
      await openScreen(page, scene.screen, { theme });
      await scene.then?.(page);
      // Colours are read once transitions have ended, not on their way between themes.
      await page.evaluate(() =>
        Promise.all(document.getAnimations().map((animation) => animation.finished)),
      );

      const { violations } = await axe(page).analyze();
      const blocking: string[] = [];
      for (const { id, impact, help, nodes } of violations) {
        if (impact !== 'serious' && impact !== 'critical') continue;
        for (const { target, failureSummary } of nodes) {
          const selector = target.join(' ');
          if (await allowed(page, id, theme, selector)) continue;
          blocking.push(`${id} (${impact}, ${help}) at ${selector}: ${failureSummary}`);
        }
      }
      expect(blocking).toEqual([]);
    });
  }
}
