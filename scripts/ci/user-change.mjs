// The change the CI's keys story makes in the page as its user would, then expects to
// survive the browser's keys: on the board, a task completed. scripts/remove-demo puts the
// starter page's own in its place.

/**
 * Opens the first project and focuses the complete button of its first open task, so that
 * a press of Space completes it.
 * @param {import('playwright-core').Page} page
 * @returns {Promise<{ what: string, made: () => Promise<boolean> }>}
 */
export async function focusChange(page) {
  await page.getByRole('navigation', { name: 'Projetos' }).getByRole('button').first().click();
  const complete = page.getByRole('button', { name: 'Concluir tarefa' }).first();
  const title = await page
    .locator('article.card')
    .filter({ has: complete })
    .first()
    .getAttribute('aria-label');
  if (!title) throw new Error('the first project shows no open task to complete');
  await complete.focus();
  const card = page.getByRole('button', { name: title, exact: true }).first();
  return {
    what: `the task "${title}" completed`,
    made: async () =>
      (await card.count()) > 0 &&
      (await card.locator('.card-complete').getAttribute('aria-pressed')) === 'true',
  };
}
