import type { Page } from '@playwright/test';
import { clearStorage, expect, test } from './attach/fixtures';
import { card, dialog, openProject, sidebar } from './app-user';

// Whatever local storage holds when the program starts, or however storage fails, the
// board renders, reads what it can by its rules and keeps working. Stored text is data:
// it never becomes markup, script or a style declaration of its own.

const THEME_KEY = 'orvalune-theme';
const ACCENT_KEY = 'orvalune-accent';
const DEFAULT_ACCENT = '#4e2f88';

const SCRIPT_LOOKING = '"><img src=x onerror=alert(1)>';
const LONG_ACCENT = `#${'a'.repeat(9_999)}`;

// Each case starts from exactly what it stores, never from what an earlier test left.
test.beforeEach(async ({ page }) => {
  await clearStorage(page);
});

/** Seeds local storage before the program's script runs; undefined leaves a key absent. */
async function seed(page: Page, stored: { theme?: string; accent?: string }): Promise<void> {
  await page.addInitScript(
    (values) => {
      for (const [key, value] of Object.entries(values)) {
        if (value !== undefined) localStorage.setItem(key, value);
      }
    },
    { [THEME_KEY]: stored.theme, [ACCENT_KEY]: stored.accent },
  );
}

/**
 * Everything that would show stored text being run or injected: dialogs (alert), page
 * errors, policy violations (the page trying to run or load what its policy forbids) and
 * requests for anything but the program's own files.
 */
async function watchForInjection(page: Page) {
  const seen: string[] = [];
  page.on('dialog', async (opened) => {
    seen.push(`dialog: ${opened.message()}`);
    await opened.dismiss();
  });
  page.on('pageerror', (error) => seen.push(`page error: ${error.message}`));
  page.on('request', (request) => {
    const { pathname } = new URL(request.url());
    if (pathname !== '/' && !pathname.startsWith('/assets/'))
      seen.push(`request: ${request.url()}`);
  });
  await page.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      console.error(`violation: ${event.violatedDirective} ${event.blockedURI}`);
    });
  });
  page.on('console', (message) => {
    if (message.text().startsWith('violation:')) seen.push(message.text());
  });
  return async () => {
    seen.push(
      ...(await page
        .locator('img, [onerror]')
        .evaluateAll((elements) => elements.map((element) => `element: ${element.outerHTML}`))),
    );
    return seen;
  };
}

/** Opens a project, completes a card, opens and closes the settings. */
async function useTheBoard(page: Page): Promise<void> {
  await openProject(page, 'Produto');
  const target = card(page, 'Ajustar contraste dos textos secundários');
  await target.getByRole('button', { name: 'Concluir tarefa' }).click();
  await expect(target).toContainClass('done');

  await sidebar(page).getByRole('button', { name: 'Configurações' }).click();
  const settings = dialog(page, 'Configurações');
  await expect(settings).toBeVisible();
  await settings.getByRole('button', { name: 'Concluir' }).click();
  await expect(settings).toHaveCount(0);
}

function rootStyle(page: Page) {
  return page.evaluate(() => {
    const root = document.documentElement;
    return {
      theme: root.dataset.theme,
      accent: root.style.getPropertyValue('--accent'),
      onAccent: root.style.getPropertyValue('--on-accent'),
      // Anything but the two custom properties would be a declaration smuggled in.
      others: [...root.style].filter((name) => !name.startsWith('--')),
    };
  });
}

interface StoredCase {
  name: string;
  theme?: string;
  accent?: string;
  /** The theme the program reads; it is also what it writes back. */
  readTheme: 'dark' | 'light';
  /** The accent the program reads and writes back; the stored one unchanged, if any. */
  readAccent: string;
  /** --accent on the root: the accent, or nothing where the style engine refuses it. */
  accentProperty: string;
  onAccent: string;
  /** The palette swatch shown as chosen, if any. */
  chosenSwatch?: string;
}

const storedCases: StoredCase[] = [
  {
    name: 'nothing stored',
    readTheme: 'dark',
    readAccent: DEFAULT_ACCENT,
    accentProperty: DEFAULT_ACCENT,
    onAccent: '#ffffff',
    chosenSwatch: DEFAULT_ACCENT,
  },
  {
    name: 'empty texts',
    theme: '',
    accent: '',
    readTheme: 'dark',
    readAccent: '',
    accentProperty: '',
    onAccent: '#ffffff',
  },
  {
    name: 'exactly "light" and a palette colour',
    theme: 'light',
    accent: '#f48fb1',
    readTheme: 'light',
    readAccent: '#f48fb1',
    accentProperty: '#f48fb1',
    onAccent: '#111111',
    chosenSwatch: '#f48fb1',
  },
  {
    name: '"Light"',
    theme: 'Light',
    readTheme: 'dark',
    readAccent: DEFAULT_ACCENT,
    accentProperty: DEFAULT_ACCENT,
    onAccent: '#ffffff',
    chosenSwatch: DEFAULT_ACCENT,
  },
  {
    name: '"LIGHT"',
    theme: 'LIGHT',
    readTheme: 'dark',
    readAccent: DEFAULT_ACCENT,
    accentProperty: DEFAULT_ACCENT,
    onAccent: '#ffffff',
    chosenSwatch: DEFAULT_ACCENT,
  },
  {
    name: '"light " with a space and a palette colour in capitals',
    theme: 'light ',
    accent: '#F48FB1',
    readTheme: 'dark',
    readAccent: '#F48FB1',
    accentProperty: '#F48FB1',
    onAccent: '#111111',
  },
  {
    name: 'an accent that is no colour',
    theme: 'light',
    accent: 'not a colour',
    readTheme: 'light',
    readAccent: 'not a colour',
    accentProperty: 'not a colour',
    onAccent: '#ffffff',
  },
  {
    name: 'an accent of 10,000 characters',
    accent: LONG_ACCENT,
    readTheme: 'dark',
    readAccent: LONG_ACCENT,
    accentProperty: LONG_ACCENT,
    onAccent: '#111111',
  },
  {
    name: 'markup in both keys',
    theme: SCRIPT_LOOKING,
    accent: SCRIPT_LOOKING,
    readTheme: 'dark',
    readAccent: SCRIPT_LOOKING,
    accentProperty: SCRIPT_LOOKING,
    onAccent: '#ffffff',
  },
  {
    name: 'a javascript: address in both keys',
    theme: 'javascript:alert(1)',
    accent: 'javascript:alert(1)',
    readTheme: 'dark',
    readAccent: 'javascript:alert(1)',
    accentProperty: 'javascript:alert(1)',
    onAccent: '#ffffff',
  },
  {
    name: 'a style declaration smuggled into the accent',
    accent: 'red; background: url(x)',
    readTheme: 'dark',
    readAccent: 'red; background: url(x)',
    accentProperty: '',
    onAccent: '#ffffff',
  },
];

for (const c of storedCases) {
  test(`stored preferences, ${c.name}: read by the rules, never run, and the board works`, async ({
    page,
  }) => {
    await seed(page, { theme: c.theme, accent: c.accent });
    const injections = await watchForInjection(page);
    await page.goto('/');
    await expect(page.locator('#root')).not.toBeEmpty();

    expect(await rootStyle(page)).toEqual({
      theme: c.readTheme,
      accent: c.accentProperty,
      onAccent: c.onAccent,
      others: [],
    });
    // Written back after the first render: the theme as read, the accent unchanged.
    expect(
      await page.evaluate(
        ([theme, accent]) => [localStorage.getItem(theme), localStorage.getItem(accent)],
        [THEME_KEY, ACCENT_KEY],
      ),
    ).toEqual([c.readTheme, c.readAccent]);

    await sidebar(page).getByRole('button', { name: 'Configurações' }).click();
    const chosen = dialog(page, 'Configurações').locator('.accent-swatch[aria-pressed="true"]');
    await expect(chosen).toHaveCount(c.chosenSwatch ? 1 : 0);
    if (c.chosenSwatch) await expect(chosen).toHaveAccessibleName(`Usar ${c.chosenSwatch}`);
    await page.keyboard.press('Escape');

    await useTheBoard(page);
    expect(await injections()).toEqual([]);
  });
}

// Storage switched off entirely, or refusing every read and write.
const failingStorage: { name: string; install: () => void }[] = [
  {
    name: 'every read and write throws',
    install: () => {
      const refuse = () => {
        throw new DOMException('storage refused', 'SecurityError');
      };
      Storage.prototype.getItem = refuse;
      Storage.prototype.setItem = refuse;
    },
  },
  {
    name: 'local storage itself cannot be reached',
    install: () => {
      Object.defineProperty(window, 'localStorage', {
        get() {
          throw new DOMException('storage refused', 'SecurityError');
        },
      });
    },
  },
];

for (const { name, install } of failingStorage) {
  test(`failing storage, ${name}: defaults, and every change still applies`, async ({ page }) => {
    await page.addInitScript(install);
    const injections = await watchForInjection(page);
    await page.goto('/');
    await expect(page.locator('#root')).not.toBeEmpty();
    expect(await rootStyle(page)).toEqual({
      theme: 'dark',
      accent: DEFAULT_ACCENT,
      onAccent: '#ffffff',
      others: [],
    });

    await useTheBoard(page);

    // Preferences that cannot be kept still take effect for this run.
    await sidebar(page).getByRole('button', { name: 'Configurações' }).click();
    const settings = dialog(page, 'Configurações');
    await settings.getByRole('button', { name: 'Claro' }).click();
    await settings.getByRole('button', { name: 'Usar #f48fb1' }).click();
    await expect(page.locator('html')).toHaveAttribute('data-theme', 'light');
    await expect(settings.getByRole('button', { name: 'Usar #f48fb1' })).toHaveAttribute(
      'aria-pressed',
      'true',
    );
    expect(await rootStyle(page)).toMatchObject({ accent: '#f48fb1', onAccent: '#111111' });
    await settings.getByRole('button', { name: 'Concluir' }).click();
    await expect(settings).toHaveCount(0);

    expect(await injections()).toEqual([]);
  });
}
