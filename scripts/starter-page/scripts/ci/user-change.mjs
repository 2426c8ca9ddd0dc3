// The change the CI's keys story makes in the page as its user would, then expects to
// survive the browser's keys: on the starter page, an item added to the list.

const item = 'Feito com teclas de verdade';

/**
 * Writes an item in the field and focuses the Add button, so that a press of Space adds it.
 * @param {import('playwright-core').Page} page
 * @returns {Promise<{ what: string, made: () => Promise<boolean> }>}
 */
export async function focusChange(page) {
  await page.getByLabel('Novo item').fill(item);
  await page.getByRole('button', { name: 'Adicionar' }).focus();
  const added = page.getByRole('list', { name: 'Itens' }).getByText(item, { exact: true });
  return { what: `the item "${item}" added`, made: async () => (await added.count()) > 0 };
}
