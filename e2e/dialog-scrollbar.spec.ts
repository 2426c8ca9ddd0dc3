import { attached, expect, test as base } from './attach/fixtures';
import { card, dialog, openProject } from './app-user';

// Headless Chromium hides scrollbars unless told otherwise; a user's window shows them,
// and a press on one is what this file is about.
const test = base.extend<object, object>({
  launchOptions: [
    async ({ launchOptions }, use) =>
      use({ ...launchOptions, ignoreDefaultArgs: ['--hide-scrollbars'] }),
    { scope: 'worker' },
  ],
});

test.use({ viewport: { width: 1024, height: 460 } });
test.skip(
  attached,
  "a window 460 high is under the program's 640 minimum: it needs a browser of its own",
);

test('a press on the task editor scrollbar scrolls it; a press on the backdrop closes it', async ({
  page,
}) => {
  const title = 'Revisar os estados vazios e de carregamento';
  await page.goto('/');
  await openProject(page, 'Produto');
  await card(page, title).click();
  const editor = dialog(page, 'Editar tarefa');
  await editor.getByLabel('Título').fill('Texto ainda não salvo');

  const geometry = await editor.evaluate((element: HTMLElement) => {
    const box = element.getBoundingClientRect();
    const style = getComputedStyle(element);
    const borderRight = parseFloat(style.borderRightWidth);
    const borderLeft = parseFloat(style.borderLeftWidth);
    return {
      box: { left: box.left, right: box.right, top: box.top, bottom: box.bottom },
      scrollbar: element.offsetWidth - element.clientWidth - borderLeft - borderRight,
      borderRight,
      overflow: element.scrollHeight - element.clientHeight,
    };
  });
  // Without both, the press below would not land on a scrollbar at all.
  expect(geometry.overflow).toBeGreaterThan(0);
  expect(geometry.scrollbar).toBeGreaterThan(0);

  const { box } = geometry;
  const scrollbarX = box.right - geometry.borderRight - geometry.scrollbar / 2;
  await page.mouse.click(scrollbarX, box.bottom - geometry.scrollbar - 4);
  await expect(editor).toBeVisible();
  await expect(editor.getByLabel('Título')).toHaveValue('Texto ainda não salvo');
  await expect.poll(() => editor.evaluate((element) => element.scrollTop)).toBeGreaterThan(0);

  await page.mouse.click(box.left / 2, (box.top + box.bottom) / 2);
  await expect(page.getByRole('dialog')).toHaveCount(0);
  await expect(card(page, title)).toBeVisible();
});
