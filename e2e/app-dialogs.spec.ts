import type { Locator, Page } from '@playwright/test';
import { clearStorage, expect, test } from './attach/fixtures';
import { card, cardTitles, column, dialog, openProject, sidebar } from './app-user';

test.beforeEach(async ({ page }) => {
  // The theme and accent start at their defaults, whatever an earlier test chose.
  await clearStorage(page);
  await page.goto('/');
});

const CLOSINGS: { way: string; close: (page: Page, editor: Locator) => Promise<void> }[] = [
  { way: 'Escape', close: (page) => page.keyboard.press('Escape') },
  { way: 'Fechar', close: (_, editor) => editor.getByRole('button', { name: 'Fechar' }).click() },
  {
    way: 'Cancelar',
    close: (_, editor) => editor.getByRole('button', { name: 'Cancelar' }).click(),
  },
  // Left of the dialog, over the board: the press lands on the backdrop.
  { way: 'a press on the backdrop', close: (page) => page.mouse.click(200, 400) },
];

for (const { way, close } of CLOSINGS) {
  test(`${way} closes the task editor without saving`, async ({ page }) => {
    const title = 'Revisar os estados vazios e de carregamento';
    await openProject(page, 'Produto');
    const backlog = column(page, 'Project Backlog');
    const before = await cardTitles(backlog).allTextContents();

    await card(page, title).click();
    let editor = dialog(page, 'Editar tarefa');
    await editor.getByLabel('Título').fill('Título que não deve ficar');
    await editor.getByRole('button', { name: 'feature', exact: true }).click();
    await close(page, editor);
    await expect(page.getByRole('dialog')).toHaveCount(0);
    await expect(cardTitles(backlog)).toHaveText(before);
    await expect(card(page, title).locator('.card-labels > span')).toHaveAttribute(
      'title',
      'tooling',
    );

    // Opened again, the editor starts from the stored task, not from what was typed.
    await card(page, title).click();
    await expect(editor.getByLabel('Título')).toHaveValue(title);
    await expect(editor.getByRole('button', { name: 'feature', exact: true })).toHaveAttribute(
      'aria-pressed',
      'false',
    );
    await editor.getByRole('button', { name: 'Cancelar' }).click();

    // A new task is not added either.
    await backlog.getByRole('button', { name: 'Adicionar' }).click();
    editor = dialog(page, 'Nova tarefa');
    await editor.getByLabel('Título').fill('Tarefa descartada');
    await close(page, editor);
    await expect(page.getByRole('dialog')).toHaveCount(0);
    await expect(cardTitles(backlog)).toHaveText(before);
  });
}

test('a press inside the editor, outside its fields, leaves it open', async ({ page }) => {
  await openProject(page, 'Produto');
  await column(page, 'Review').getByRole('button', { name: 'Adicionar' }).click();
  const editor = dialog(page, 'Nova tarefa');
  await editor.locator('.editor-context').click();
  await editor.getByRole('heading', { name: 'Nova tarefa' }).click();
  await expect(editor).toBeVisible();
});

// Each choice, then a reload in the same browser profile: the choice is still there.
const PREFERENCES = [
  { theme: 'Claro', dataTheme: 'light', accent: '#f48fb1', textOnAccent: 'rgb(17, 17, 17)' },
  { theme: 'Escuro', dataTheme: 'dark', accent: '#657d36', textOnAccent: 'rgb(255, 255, 255)' },
];

test('theme and accent chosen in the settings are found again after a reload', async ({ page }) => {
  const root = page.locator('html');
  const themeSwitch = sidebar(page).getByRole('switch', { name: 'Alternar tema' });
  const openSettings = async () => {
    await sidebar(page).getByRole('button', { name: 'Configurações' }).click();
    return dialog(page, 'Configurações');
  };
  await expect(root).toHaveAttribute('data-theme', 'dark');

  for (const { theme, dataTheme, accent, textOnAccent } of PREFERENCES) {
    let settings = await openSettings();
    await settings.getByRole('button', { name: theme }).click();
    await settings.getByRole('button', { name: `Usar ${accent}` }).click();
    await expect(root).toHaveAttribute('data-theme', dataTheme);
    await settings.getByRole('button', { name: 'Concluir' }).click();
    await expect(settings).toHaveCount(0);

    await page.reload();
    await expect(root).toHaveAttribute('data-theme', dataTheme);
    await expect(themeSwitch).toHaveAttribute(
      'aria-checked',
      dataTheme === 'dark' ? 'true' : 'false',
    );
    settings = await openSettings();
    // The selected theme button is drawn on the accent, with the text colour chosen for it.
    const selected = settings.getByRole('button', { name: theme });
    await expect(selected).toContainClass('selected');
    await expect(selected).toHaveCSS('background-color', hexToRgb(accent));
    await expect(selected).toHaveCSS('color', textOnAccent);
    await expect(settings.locator('.accent-swatch[aria-pressed="true"]')).toHaveAccessibleName(
      `Usar ${accent}`,
    );
    await settings.getByRole('button', { name: 'Fechar' }).click();
  }
});

function hexToRgb(hex: string): string {
  const [red, green, blue] = [1, 3, 5].map((start) => parseInt(hex.slice(start, start + 2), 16));
  return `rgb(${red}, ${green}, ${blue})`;
}
