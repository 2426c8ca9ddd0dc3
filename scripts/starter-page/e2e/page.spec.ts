import { expect, test } from '@playwright/test';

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
