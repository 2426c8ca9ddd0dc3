import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { expect, test } from './attach/fixtures';

// The built page as the program serves it, policy and all: what is typed and added shows
// in the list, and nothing the page does is refused by the policy.
test('what is added shows in the list, under the policy', async ({ page }) => {
  const refused: string[] = [];
  page.on('console', (message) => {
    if (message.type() === 'error') refused.push(message.text());
  });
  await page.goto('/');

  const field = page.getByLabel('Novo item');
  await field.fill('Comprar pão');
  await page.getByRole('button', { name: 'Adicionar' }).click();
  await field.fill('Ligar para a Ana');
  await field.press('Enter');

  await expect(page.getByRole('listitem')).toHaveText(['Comprar pão', 'Ligar para a Ana']);
  await expect(field).toBeFocused();
  await expect(field).toHaveValue('');
  expect(refused).toEqual([]);
});

// The web view takes the host's configured language as its locale (dates, numbers), so the
// page must be written in the same one.
test("the page's language is the host's", async ({ page }) => {
  const config = readFileSync(resolve(import.meta.dirname, '../host/src/config.cpp'), 'utf8');
  const language = /\.language = "([^"]+)"/.exec(config)?.[1];
  expect(language).toBeTruthy();
  await page.goto('/');
  expect(await page.locator('html').getAttribute('lang')).toBe(language);
});
