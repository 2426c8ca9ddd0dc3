import type { Page } from '@playwright/test';
import { attached, expect, realProgram, test } from './attach/fixtures';

// A few thousand actions in a row, chosen by a seeded pseudo-random sequence and carried
// out on the real controls, against a model of the board kept alongside. The page does the
// clicking itself, a batch at a time, so the run takes seconds rather than an hour of
// round trips. LONG_USE_SEED replays another sequence.

test.skip(
  attached && !realProgram,
  'minutes attached to Chromium for what the launched run already shows in Chromium: attached, it runs against the real program only',
);

const SEED = Number(process.env.LONG_USE_SEED ?? 20261110);
const ACTIONS = 2000;
const BATCH = 200;

interface CardModel {
  title: string;
  done: boolean;
}
interface ProjectModel {
  title: string;
  starred: boolean;
  columns: { title: string; cards: CardModel[] }[];
}

type Dismissal = 'Cancelar' | 'Fechar' | 'backdrop';
type Action =
  | { kind: 'toggle'; project: string; column: number; card: string; done: boolean }
  | { kind: 'add'; project: string; column: number; title: string }
  | { kind: 'edit'; project: string; column: number; card: string; title: string }
  | { kind: 'delete'; project: string; column: number; card: string }
  | { kind: 'dismiss'; project: string; column: number; card: string; how: Dismissal }
  | { kind: 'star'; project: string; starred: boolean }
  | { kind: 'settings'; theme: 'Claro' | 'Escuro' }
  | { kind: 'create'; title: string }
  | { kind: 'cancelCreate' };

interface LongUse {
  perform(actions: readonly Action[], first: number): Promise<void>;
  read(): Promise<ProjectModel[]>;
}
declare global {
  interface Window {
    longUse: LongUse;
  }
}

// mulberry32: small, fast and the same on every machine, which is all a replayable
// sequence needs.
function random(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/** Picks the next action, and applies it to the model as the program must. */
function nextAction(
  board: ProjectModel[],
  current: ProjectModel,
  step: number,
  next: () => number,
): Action {
  const pick = <T>(items: readonly T[]): T => items[Math.floor(next() * items.length)];
  // Mostly stays on the board in view, as a user does, with a jump now and then.
  const project = next() < 0.8 ? current : pick(board);
  const columnIndex = Math.floor(next() * project.columns.length);
  const cards = project.columns[columnIndex].cards;
  const card = cards.length ? pick(cards) : undefined;
  const at = { project: project.title, column: columnIndex };
  const roll = next();

  if (roll < 0.3 && card) {
    card.done = !card.done;
    return { kind: 'toggle', ...at, card: card.title, done: card.done };
  }
  if (roll < 0.45 || !card) {
    const title = `Tarefa ${step}`;
    cards.push({ title, done: false });
    return { kind: 'add', ...at, title };
  }
  if (roll < 0.57) {
    const old = card.title;
    card.title = `Tarefa ${step} revista`;
    return { kind: 'edit', ...at, card: old, title: card.title };
  }
  if (roll < 0.72) {
    cards.splice(cards.indexOf(card), 1);
    return { kind: 'delete', ...at, card: card.title };
  }
  if (roll < 0.84) {
    return {
      kind: 'dismiss',
      ...at,
      card: card.title,
      how: pick(['Cancelar', 'Fechar', 'backdrop'] as const),
    };
  }
  if (roll < 0.9) {
    project.starred = !project.starred;
    return { kind: 'star', project: project.title, starred: project.starred };
  }
  if (roll < 0.95) return { kind: 'settings', theme: pick(['Claro', 'Escuro'] as const) };
  if (roll < 0.98) return { kind: 'cancelCreate' };
  const title = `Projeto ${step}`;
  const columns = ['Backlog', 'Sprint 01', 'Review', 'Done'].map((name) => ({
    title: name,
    cards: [],
  }));
  board.push({ title, starred: false, columns });
  return { kind: 'create', title };
}

/** Installs window.longUse: the page-side hands that click through the board. */
async function installHands(page: Page): Promise<void> {
  await page.evaluate(() => {
    let step = 0;

    // Waits for the screen to show what the step expects, or says what is missing. Renders
    // are flushed in a microtask after each event, so those are tried first.
    async function until<T>(look: () => T | null | undefined | false, what: string): Promise<T> {
      const start = performance.now();
      for (let round = 0; ; round++) {
        const found = look();
        if (found) return found;
        if (performance.now() - start > 5000) throw new Error(`step ${step}: ${what}`);
        await (round < 20 ? Promise.resolve() : new Promise((done) => setTimeout(done, 1)));
      }
    }

    const byText = <T extends Element>(
      selector: string,
      text: string,
      root: ParentNode = document,
    ) =>
      [...root.querySelectorAll<T>(selector)].find(
        (element) => element.textContent?.trim() === text,
      );
    const openDialog = (title: string) =>
      document.querySelector<HTMLDialogElement>(`dialog.modal[open][aria-label="${title}"]`);
    const noDialog = () => document.querySelector('dialog') === null;
    const heading = () => document.querySelector('h1')?.textContent;
    const cardIn = (column: number, title: string) =>
      [
        ...(document.querySelectorAll('section.column')[column]?.querySelectorAll('article.card') ??
          []),
      ].find((card) => card.getAttribute('aria-label') === title);

    // Sets a field the way typing does, so the renderer sees the change.
    function type(field: HTMLInputElement | HTMLTextAreaElement, text: string) {
      const prototype = Object.getPrototypeOf(field);
      Object.getOwnPropertyDescriptor(prototype, 'value')!.set!.call(field, text);
      field.dispatchEvent(new Event('input', { bubbles: true }));
    }

    async function openProject(title: string) {
      if (heading() === title) return;
      (
        await until(
          () => byText<HTMLElement>('.board-nav button', title),
          `no project "${title}" in the sidebar`,
        )
      ).click();
      await until(() => heading() === title, `project "${title}" did not open`);
    }

    async function openCard(column: number, title: string, dialogTitle: string) {
      const card = await until(
        () => cardIn(column, title),
        `no card "${title}" in column ${column}`,
      );
      (card as HTMLElement).click();
      return until(() => openDialog(dialogTitle), `no dialog "${dialogTitle}"`);
    }

    async function press(dialog: HTMLDialogElement, label: string) {
      const button = await until(() => {
        const found = byText<HTMLButtonElement>('button', label, dialog);
        return found && !found.disabled && found;
      }, `no enabled "${label}" in the dialog`);
      button.click();
    }

    async function sidebarDialog(label: string) {
      byText<HTMLElement>('.sidebar .nav-item', label)!.click();
      return until(() => openDialog(label), `no dialog "${label}"`);
    }

    // Types the title into the open editor and saves; the card must then be in the column.
    async function saveTitle(
      editor: HTMLDialogElement,
      column: number,
      typed: string,
      title: string,
    ) {
      type(editor.querySelector('input[type="text"]')!, typed);
      await press(editor, 'Salvar');
      await until(() => noDialog() && cardIn(column, title), `"${title}" was not saved`);
    }

    async function perform(action: Action) {
      if ('project' in action) await openProject(action.project);
      switch (action.kind) {
        case 'toggle': {
          const card = await until(
            () => cardIn(action.column, action.card),
            `no card "${action.card}"`,
          );
          card.querySelector<HTMLElement>('.card-complete')!.click();
          await until(
            () => cardIn(action.column, action.card)?.classList.contains('done') === action.done,
            `"${action.card}" is not ${action.done ? 'done' : 'open'}`,
          );
          break;
        }
        case 'add': {
          const column = document.querySelectorAll('section.column')[action.column];
          column.querySelector<HTMLElement>('.add-card')!.click();
          const editor = await until(() => openDialog('Nova tarefa'), 'no dialog "Nova tarefa"');
          await saveTitle(editor, action.column, action.title, action.title);
          break;
        }
        case 'edit': {
          const editor = await openCard(action.column, action.card, 'Editar tarefa');
          // Typed with spaces around it, which the editor trims away.
          await saveTitle(editor, action.column, `  ${action.title} `, action.title);
          break;
        }
        case 'delete': {
          const editor = await openCard(action.column, action.card, 'Editar tarefa');
          await press(editor, 'Excluir');
          await until(
            () => noDialog() && !cardIn(action.column, action.card),
            `"${action.card}" was not deleted`,
          );
          break;
        }
        case 'dismiss': {
          const editor = await openCard(action.column, action.card, 'Editar tarefa');
          type(editor.querySelector('input[type="text"]')!, 'Nunca salvo');
          if (action.how === 'Fechar')
            editor.querySelector<HTMLElement>('[aria-label="Fechar"]')!.click();
          else if (action.how === 'Cancelar') await press(editor, 'Cancelar');
          // A press on the backdrop reaches the dialog element itself.
          else editor.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }));
          await until(noDialog, `the editor stayed open after ${action.how}`);
          break;
        }
        case 'star': {
          document.querySelector<HTMLElement>('.project-star')!.click();
          await until(
            () =>
              document.querySelector('.project-star')?.getAttribute('aria-pressed') ===
              String(action.starred),
            `star of "${action.project}" is not ${action.starred}`,
          );
          break;
        }
        case 'settings': {
          const settings = await sidebarDialog('Configurações');
          await press(settings, action.theme);
          await press(settings, 'Concluir');
          await until(noDialog, 'the settings stayed open');
          break;
        }
        case 'create':
        case 'cancelCreate': {
          const form = await sidebarDialog('Novo projeto');
          type(
            form.querySelector('input[type="text"]')!,
            action.kind === 'create' ? action.title : 'Nunca criado',
          );
          type(form.querySelector('textarea')!, 'Criado no uso longo');
          if (action.kind === 'create') {
            await press(form, 'Criar projeto');
            await until(
              () => noDialog() && heading() === action.title,
              `project "${action.title}" did not open`,
            );
          } else {
            await press(form, 'Cancelar');
            await until(noDialog, 'the new-project dialog stayed open');
          }
          break;
        }
      }
    }

    window.longUse = {
      async perform(actions, first) {
        for (const [index, action] of actions.entries()) {
          step = first + index;
          await perform(action);
        }
      },
      async read() {
        const board: ProjectModel[] = [];
        const titles = [...document.querySelectorAll('.board-nav button')].map((button) =>
          button.textContent!.trim(),
        );
        for (const title of titles) {
          await openProject(title);
          board.push({
            title: heading()!,
            starred:
              document.querySelector('.project-star')?.getAttribute('aria-pressed') === 'true',
            columns: [...document.querySelectorAll('section.column')].map((column) => ({
              title: column.querySelector('.column-title > span')!.textContent!,
              cards: [...column.querySelectorAll('article.card')].map((card) => ({
                title: card.getAttribute('aria-label')!,
                done: card.classList.contains('done'),
              })),
            })),
          });
        }
        return board;
      },
    };
  });
}

test('tasks and projects made while the clock stands still each keep their own place', async ({
  page,
}) => {
  // New ids come from the clock: hands faster than its tick, or a clock set back, give
  // two new records the same millisecond. Only Date.now stands still, so the page's own
  // timers still run.
  await page.addInitScript(() => {
    const frozen = Date.now();
    Date.now = () => frozen;
  });
  await page.goto('/');
  await installHands(page);
  const hands = (actions: Action[]) =>
    page.evaluate((batch) => window.longUse.perform(batch, 1), actions);

  await hands([
    { kind: 'create', title: 'Primeiro' },
    { kind: 'add', project: 'Primeiro', column: 0, title: 'Um' },
    { kind: 'add', project: 'Primeiro', column: 0, title: 'Dois' },
    { kind: 'create', title: 'Segundo' },
    { kind: 'add', project: 'Segundo', column: 0, title: 'Três' },
    { kind: 'toggle', project: 'Primeiro', column: 0, card: 'Um', done: true },
  ]);

  const board = await page.evaluate(() => window.longUse.read());
  expect(board.slice(-2).map(({ title, columns }) => [title, columns[0].cards])).toEqual([
    [
      'Primeiro',
      [
        { title: 'Um', done: true },
        { title: 'Dois', done: false },
      ],
    ],
    ['Segundo', [{ title: 'Três', done: false }]],
  ]);
});

test(`${ACTIONS} actions in a row leave exactly the board the model holds (seed ${SEED})`, async ({
  page,
}) => {
  // About a minute on a quiet machine; the rest is room for a busy one.
  test.setTimeout(180_000);
  const errors: string[] = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto('/');
  await expect(page.locator('.board-nav button').first()).toBeVisible();
  await installHands(page);

  const board = await page.evaluate(() => window.longUse.read());
  const next = random(SEED);
  let current = board[board.length - 1];
  for (let first = 1; first <= ACTIONS; first += BATCH) {
    const actions: Action[] = [];
    for (let step = first; step < first + BATCH && step <= ACTIONS; step++) {
      const action = nextAction(board, current, step, next);
      actions.push(action);
      if ('project' in action) current = board.find((project) => project.title === action.project)!;
      if (action.kind === 'create') current = board[board.length - 1];
    }
    await page.evaluate(([batch, at]) => window.longUse.perform(batch, at), [
      actions,
      first,
    ] as const);
  }

  expect(await page.evaluate(() => window.longUse.read())).toEqual(board);
  await expect(page.locator('.sidebar-heading .count')).toHaveText(String(board.length));
  expect(errors).toEqual([]);
});
