import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { attached, expect, test } from './attach/fixtures';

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

// The window opens /index.html, not /, and a page with a router is reloaded at whatever
// address it shows: at an address two levels deep its files must still come from the
// origin's root, or the script is answered with the entry document and the page is blank.
for (const address of ['/index.html', '/nota/7f3a/editar']) {
  test(`it starts, and starts again on a reload, at ${address}`, async ({ page }) => {
    const errors: string[] = [];
    page.on('console', (message) => {
      if (message.type() === 'error') errors.push(message.text());
    });
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(address);
    await page.reload();
    expect(new URL(page.url()).pathname).toBe(address);
    await expect(page.getByRole('heading', { name: 'Minha lista' })).toBeVisible();
    expect(errors).toEqual([]);
  });
}

// The page's own font and picture, as the program serves them: the heading's font is loaded
// (a font the policy refused would be "error"), the picture decodes, and nothing is refused.
test('its font and picture load under the policy', async ({ page }) => {
  const errors: string[] = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto('/');

  await expect
    .poll(() =>
      page.evaluate(() =>
        [...document.fonts].map((face) => `${face.family.replaceAll('"', '')}: ${face.status}`),
      ),
    )
    .toContain('Starter Serif: loaded');
  const picture = page.locator('.title img');
  const size = await picture.evaluate(async (image: HTMLImageElement) => {
    await image.decode();
    return [image.naturalWidth, image.naturalHeight];
  });
  expect(size).toEqual([64, 64]);
  expect(errors).toEqual([]);
});

// Each comes back byte for byte, with its own type: the font and the picture, compressed
// already, which the program stores as they are, and a file of web/public/, which the build
// copies to the root under its own name.
test('the font, the picture and a public file are served as they were committed', async ({
  request,
}) => {
  for (const [address, committedAs, type] of [
    ['/assets/starter-serif.woff2', 'assets/starter-serif.woff2', 'font/woff2'],
    ['/assets/starter-picture.png', 'assets/starter-picture.png', 'image/png'],
    ['/exemplo.json', 'public/exemplo.json', 'application/json'],
  ]) {
    const response = await request.get(address);
    expect(response.status(), address).toBe(200);
    expect(response.headers()['content-type'], address).toBe(type);
    const committed = readFileSync(resolve(import.meta.dirname, '../web', committedAs));
    expect((await response.body()).equals(committed), address).toBe(true);
  }
});

// The web view takes the page's language as its locale (dates, numbers): the build reads it
// from web/index.html into the host (the core's test HostLanguageIsTheServedPagesOwn checks
// that side), so the page served must declare the one written there.
test("the page's language is the host's", async ({ page }) => {
  const source = readFileSync(resolve(import.meta.dirname, '../web/index.html'), 'utf8');
  const language = /<html[^>]*\slang="([^"]+)"/.exec(source)?.[1];
  expect(language).toBeTruthy();
  await page.goto('/');
  expect(await page.locator('html').getAttribute('lang')).toBe(language);
});

// In a browser nothing answers the page's calls to the host, so the file buttons are off
// and say why. Attached, the page may be in a program whose host answers (then they are on,
// without the title) or in a browser started for the attached run (then off, as launched).
test('the file buttons are off in a browser, saying why', async ({ page }) => {
  await page.goto('/');
  for (const name of ['Salvar lista…', 'Abrir lista…']) {
    const button = page.getByRole('button', { name });
    const off = await button.isDisabled();
    if (!attached) expect(off, name).toBe(true);
    const title = await button.getAttribute('title');
    expect(title, name).toBe(
      off ? 'Só no programa: o navegador não abre nem salva arquivos.' : null,
    );
  }
});
