import { expect, test } from './attach/fixtures';
import {
  card,
  cardTitles,
  column,
  dashboardSection,
  dialog,
  goHome,
  openProject,
  projectNav,
  tabTo,
} from './app-user';

test.beforeEach(async ({ page }) => {
  await page.goto('/');
});

test('completing a card on the board marks it done in place and takes it off the dashboard', async ({
  page,
}) => {
  const title = 'Ajustar contraste dos textos secundários';
  const datedCards = dashboardSection(page, 'Cards com datas');
  // Its deadline, 14 November, is the only one on that day.
  const fourteenth = page
    .locator('.calendar-strip .mini-month')
    .first()
    .locator('.mini-month-day', { hasText: /^14$/ });
  await expect(datedCards.getByRole('button').filter({ hasText: title })).toHaveCount(1);
  await expect(fourteenth).toContainClass('has-event');

  await openProject(page, 'Produto');
  const backlog = column(page, 'Project Backlog');
  const before = await cardTitles(backlog).allTextContents();
  const target = card(page, title);
  await expect(target).not.toContainClass('done');
  await target.getByRole('button', { name: 'Concluir tarefa' }).click();

  await expect(target).toContainClass('done');
  const complete = target.getByRole('button', { name: 'Reabrir tarefa' });
  await expect(complete).toHaveAttribute('aria-pressed', 'true');
  await expect(complete.locator('svg.glyph-check')).toBeVisible();
  await expect(target.locator('.due-date')).toContainClass('complete');
  await expect(target.locator('.due-date')).toHaveText('14 nov');
  // The press completes the card without opening it, and the card keeps its place.
  await expect(page.getByRole('dialog')).toHaveCount(0);
  await expect(cardTitles(backlog)).toHaveText(before);

  await goHome(page);
  await expect(datedCards.getByRole('button')).toHaveCount(5);
  await expect(datedCards.getByRole('button').filter({ hasText: title })).toHaveCount(0);
  await expect(fourteenth).not.toContainClass('has-event');

  // Undone, it comes back with its deadline state measured against the reference day.
  await openProject(page, 'Produto');
  await target.getByRole('button', { name: 'Reabrir tarefa' }).click();
  await expect(target).not.toContainClass('done');
  await expect(target.locator('.due-date')).toContainClass('normal');
  await goHome(page);
  await expect(datedCards.getByRole('button').first()).toContainText(title);
});

test('a new project opens on its own empty board and joins the sidebar', async ({ page }) => {
  const nav = projectNav(page);
  const count = page.locator('.sidebar-heading .count');
  await expect(count).toHaveText('3');

  await page.locator('.dashboard-header').getByRole('button', { name: 'Novo projeto' }).click();
  const form = dialog(page, 'Novo projeto');
  const create = form.getByRole('button', { name: 'Criar projeto' });
  await expect(form.getByLabel('Nome')).toBeFocused();
  await form.getByLabel('Nome').fill('   ');
  await expect(create).toBeDisabled();
  await form.getByLabel('Nome').fill('  Lançamento  ');
  await form.getByLabel('Descrição').fill('  Campanha de estreia  ');
  await create.click();

  await expect(form).toHaveCount(0);
  await expect(page.getByRole('heading', { level: 1 })).toHaveText('Lançamento');
  await expect(page.locator('.sprint-chip')).toHaveText(' Sprint 01');
  await expect(page.locator('.column-title > span')).toHaveText([
    'Backlog',
    'Sprint 01',
    'Review',
    'Done',
  ]);
  await expect(page.locator('.column-title > small')).toHaveText(['0', '0', '0', '0']);
  await expect(page.locator('.card')).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Adicionar', exact: true })).toHaveCount(4);

  await expect(count).toHaveText('4');
  await expect(nav.getByRole('button')).toHaveText([
    'Produto',
    'Design System',
    'Operações',
    'Lançamento',
  ]);
  await expect(page.locator('.sidebar .nav-item.active')).toHaveCount(1);
  await expect(nav.getByRole('button').last()).toContainClass('active');

  await goHome(page);
  const tile = dashboardSection(page, 'Projetos')
    .getByRole('button')
    .filter({ hasText: 'Lançamento' });
  await expect(tile).toContainText('4 listas · 0 cartões');
});

test('a task is added to a column, edited in place and deleted from the board', async ({
  page,
}) => {
  await openProject(page, 'Operações');
  const review = column(page, 'Review');
  await expect(review.locator('.column-title > small')).toHaveText('0');

  await review.getByRole('button', { name: 'Adicionar' }).click();
  const editor = dialog(page, 'Nova tarefa');
  await expect(editor.locator('.editor-context')).toHaveText('OperaçõesReview');
  await expect(editor.getByRole('button', { name: 'Excluir' })).toHaveCount(0);
  await editor.getByLabel('Título').fill('  Conferir o relatório mensal  ');
  await editor.getByLabel('Descrição').fill('Com os números da semana');
  await editor.getByLabel('Prazo').fill('2026-11-12');
  await editor.getByLabel('Marcar como prioridade').check();
  await editor.getByRole('button', { name: 'bug', exact: true }).click();
  await editor.getByRole('button', { name: 'Salvar' }).click();

  await expect(editor).toHaveCount(0);
  const added = card(page, 'Conferir o relatório mensal');
  await expect(review.locator('.column-title > small')).toHaveText('1');
  await expect(cardTitles(review)).toHaveText(['Conferir o relatório mensal']);
  await expect(added.locator('.card-labels > span')).toHaveAttribute('title', 'bug');
  await expect(added.getByLabel('Prioridade')).toBeVisible();
  await expect(added.getByLabel('Tem descrição')).toBeVisible();
  // Day 12 is before the reference day: the chip says so.
  await expect(added.locator('.due-date')).toContainClass('overdue');

  // The header's button adds to the first column, at its end.
  await page.getByRole('button', { name: 'Nova tarefa' }).click();
  await dialog(page, 'Nova tarefa').getByLabel('Título').fill('Agendar a retrospectiva');
  await dialog(page, 'Nova tarefa').getByRole('button', { name: 'Salvar' }).click();
  await expect(cardTitles(column(page, 'Backlog'))).toHaveText([
    'Organizar o calendário de entregas',
    'Padronizar o registro de reuniões',
    'Agendar a retrospectiva',
  ]);

  const backlog = column(page, 'Backlog');
  await card(page, 'Padronizar o registro de reuniões').click();
  const edit = dialog(page, 'Editar tarefa');
  await expect(edit.getByLabel('Título')).toHaveValue('Padronizar o registro de reuniões');
  await edit.getByLabel('Título').fill('Padronizar o registro das reuniões');
  await edit.getByRole('button', { name: 'Salvar' }).click();
  await expect(edit).toHaveCount(0);
  await expect(cardTitles(backlog)).toHaveText([
    'Organizar o calendário de entregas',
    'Padronizar o registro das reuniões',
    'Agendar a retrospectiva',
  ]);

  await added.click();
  await dialog(page, 'Editar tarefa').getByRole('button', { name: 'Excluir' }).click();
  await expect(page.getByRole('dialog')).toHaveCount(0);
  await expect(added).toHaveCount(0);
  await expect(review.locator('.column-title > small')).toHaveText('0');
  await expect(page.locator('section.column')).toHaveCount(4);
});

test('a task with a deadline is edited and deleted from the dashboard', async ({ page }) => {
  const datedCards = dashboardSection(page, 'Cards com datas');
  const tiles = datedCards.getByRole('button');

  // Written on a board, it takes its place on the dashboard by deadline.
  await openProject(page, 'Design System');
  await column(page, 'Review').getByRole('button', { name: 'Adicionar' }).click();
  await dialog(page, 'Nova tarefa').getByLabel('Título').fill('Publicar a paleta');
  await dialog(page, 'Nova tarefa').getByLabel('Prazo').fill('2026-11-16');
  await dialog(page, 'Nova tarefa').getByRole('button', { name: 'Salvar' }).click();
  await goHome(page);
  await expect(tiles.locator('strong')).toHaveText([
    'Ajustar contraste dos textos secundários',
    'Documentar as cores de etiqueta',
    'Publicar a paleta',
    'Revisar os indicadores da semana',
    'Validar o tema claro e o tema escuro',
    'Documentar o fluxo de criação de conta',
    'Organizar o calendário de entregas',
  ]);
  const tile = tiles.filter({ hasText: 'Publicar a paleta' });
  await expect(tile.locator('small')).toHaveText('Design System');
  await expect(tile.locator('.due-date')).toHaveText('16 nov');

  await tile.click();
  const edit = dialog(page, 'Editar tarefa');
  await expect(edit.locator('.editor-context')).toHaveText('Design SystemReview');
  await edit.getByLabel('Título').fill('Publicar a paleta revisada');
  await edit.getByLabel('Prazo').fill('2026-11-30');
  await edit.getByRole('button', { name: 'Salvar' }).click();
  await expect(edit).toHaveCount(0);
  await expect(tiles.last().locator('strong')).toHaveText('Publicar a paleta revisada');
  await expect(tiles.last().locator('.due-date')).toHaveText('30 nov');

  await tiles.last().click();
  await dialog(page, 'Editar tarefa').getByRole('button', { name: 'Excluir' }).click();
  await expect(page.getByRole('dialog')).toHaveCount(0);
  await expect(tiles).toHaveCount(6);
  await expect(datedCards).not.toContainText('Publicar a paleta');

  // The board holds the same records the dashboard showed.
  await openProject(page, 'Design System');
  await expect(cardTitles(column(page, 'Review'))).toHaveText(['Validar os chips de prazo']);
});

test('the board can be worked with the keyboard alone', async ({ page }) => {
  const produto = projectNav(page).getByRole('button', { name: 'Produto' });
  await tabTo(page, produto);
  await expect(page.locator('html')).toHaveAttribute('data-focus-modality', 'keyboard');
  await page.keyboard.press('Enter');
  await expect(page.getByRole('heading', { level: 1, name: 'Produto' })).toBeVisible();

  const title = 'Definir a navegação principal do aplicativo';
  const target = card(page, title);
  await tabTo(page, target);

  // Enter and Space both open the card; Escape closes the editor and gives the focus back.
  for (const key of ['Enter', 'Space']) {
    await page.keyboard.press(key);
    const editor = dialog(page, 'Editar tarefa');
    await expect(editor).toBeVisible();
    await expect(editor.getByLabel('Título')).toBeFocused();
    await page.keyboard.press('Escape');
    await expect(editor).toHaveCount(0);
    await expect(target).toBeFocused();
  }
  // Space opened a card, it did not scroll the board under it.
  expect(await page.locator('.board-scroll').evaluate((board) => board.scrollTop)).toBe(0);

  // The completion button is the next stop; its keys complete without opening.
  await page.keyboard.press('Tab');
  const complete = target.locator('.card-complete');
  await expect(complete).toBeFocused();
  await page.keyboard.press('Space');
  await expect(target).toContainClass('done');
  await expect(complete).toHaveAccessibleName('Reabrir tarefa');
  await page.keyboard.press('Enter');
  await expect(target).not.toContainClass('done');
  await expect(complete).toHaveAccessibleName('Concluir tarefa');
  await expect(page.getByRole('dialog')).toHaveCount(0);

  // Editing and saving by keyboard.
  await page.keyboard.press('Shift+Tab');
  await expect(target).toBeFocused();
  await page.keyboard.press('Enter');
  const editor = dialog(page, 'Editar tarefa');
  await page.keyboard.press('End');
  await page.keyboard.type(' e das abas');
  await tabTo(page, editor.getByRole('button', { name: 'Salvar' }));
  await page.keyboard.press('Enter');
  await expect(editor).toHaveCount(0);
  await expect(card(page, `${title} e das abas`)).not.toContainClass('done');
});

test('the project tab bar is one Tab stop whose arrows, Home and End pick the view', async ({
  page,
}) => {
  await openProject(page, 'Produto');
  const tabs = page.getByRole('tablist', { name: 'Visões do projeto' }).getByRole('tab');
  const tab = (name: string) => page.getByRole('tab', { name, exact: true });

  // From the page's start the Tab key lands on a tab once, and that tab is the current one.
  await page.locator('body').focus();
  const landings: string[] = [];
  for (let presses = 0; presses < 80; presses++) {
    await page.keyboard.press('Tab');
    const name = await page.evaluate(() =>
      document.activeElement?.getAttribute('role') === 'tab'
        ? document.activeElement.getAttribute('aria-label')
        : null,
    );
    if (name) landings.push(name);
  }
  expect(landings.length).toBeGreaterThan(0);
  expect(new Set(landings)).toEqual(new Set(['Quadro']));

  await tab('Quadro').focus();
  // key | tab that takes the focus and is shown | panel content that shows it
  const MOVES: [string, string, string][] = [
    ['ArrowRight', 'Calendário', 'CALENDÁRIO'],
    ['ArrowRight', 'Roadmap', 'ROADMAP'],
    ['ArrowLeft', 'Calendário', 'CALENDÁRIO'],
    ['Home', 'Roadmap', 'ROADMAP'],
    ['ArrowLeft', 'Calendário', 'CALENDÁRIO'],
    ['End', 'Calendário', 'CALENDÁRIO'],
    ['ArrowLeft', 'Quadro', 'Project Backlog'],
  ];
  for (const [key, name, shows] of MOVES) {
    await page.keyboard.press(key);
    await expect(tab(name), `${key} to ${name}`).toBeFocused();
    await expect(tab(name)).toHaveAttribute('aria-selected', 'true');
    await expect(tab(name)).toHaveClass('active');
    await expect(page.getByRole('tab', { selected: true })).toHaveCount(1);
    const panel = page.getByRole('tabpanel', { name, exact: true });
    await expect(panel).toContainText(shows);
    for (const each of await tabs.all()) {
      await expect(each).toHaveAttribute('aria-controls', (await panel.getAttribute('id'))!);
    }
  }
  // The inactive tabs keep their empty class.
  await expect(tab('Roadmap')).toHaveAttribute('class', '');
});
