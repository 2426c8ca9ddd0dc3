import { expect, type Locator, type Page } from '@playwright/test';

// What a user of the running program points at, named the way the screen names it.

export function sidebar(page: Page): Locator {
  return page.getByRole('complementary', { name: 'Navegação principal' });
}

export function projectNav(page: Page): Locator {
  return page.getByRole('navigation', { name: 'Projetos' });
}

export async function openProject(page: Page, title: string): Promise<void> {
  await projectNav(page).getByRole('button', { name: title, exact: true }).click();
  await expect(page.getByRole('heading', { level: 1, name: title })).toBeVisible();
}

export async function goHome(page: Page): Promise<void> {
  await sidebar(page).getByRole('button', { name: 'Home', exact: true }).click();
  await expect(page.getByRole('heading', { level: 1, name: 'Seus projetos' })).toBeVisible();
}

/** A task card on the board; its accessible name is the task's title. */
export function card(page: Page, title: string): Locator {
  return page.getByRole('button', { name: title, exact: true });
}

/** A board column, found by its title. */
export function column(page: Page, title: string): Locator {
  return page
    .locator('section.column')
    .filter({ has: page.locator('.column-title > span').getByText(title, { exact: true }) });
}

/** The titles of a column's cards, top to bottom. */
export function cardTitles(columnLocator: Locator): Locator {
  return columnLocator.locator('.card-open');
}

/** A dashboard section, found by its heading. */
export function dashboardSection(page: Page, heading: string): Locator {
  return page
    .locator('section.dashboard-section')
    .filter({ has: page.getByRole('heading', { level: 2, name: heading, exact: true }) });
}

export function dialog(page: Page, title: string): Locator {
  return page.getByRole('dialog', { name: title });
}

/** Presses Tab until `target` has the focus, as a keyboard user would look for it. */
export async function tabTo(page: Page, target: Locator, limit = 40): Promise<void> {
  for (let presses = 0; presses < limit; presses++) {
    await page.keyboard.press('Tab');
    if (await target.evaluate((element) => element === document.activeElement)) return;
  }
  throw new Error(`no focus on ${target} after ${limit} presses of Tab`);
}
