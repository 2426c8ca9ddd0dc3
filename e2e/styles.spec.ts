import type { Locator, Page } from '@playwright/test';
import { attached, expect, realProgram, test } from './attach/fixtures';
import { openScreen, type Theme } from './screens';
import { ACCENT_PALETTE } from '../web/model/records.ts';

// Computed styles of the running program, read in the browser: what the cascade makes of
// the sheet, not what the sheet says.

test.skip(
  attached && !realProgram,
  'minutes attached to Chromium for what the launched run already shows in Chromium: attached, it runs against the real program only',
);

// Colours as #rrggbb, or #rrggbbaa when not opaque, whichever syntax the engine serialises
// them in: rgb()/rgba() for plain colours, color(srgb …) for the results of color-mix().
function hex(value: string): string {
  const rgb = /^rgba?\(([\d.]+), ([\d.]+), ([\d.]+)(?:, ([\d.]+))?\)$/.exec(value);
  const srgb = /^color\(srgb ([-\d.e]+) ([-\d.e]+) ([-\d.e]+)(?: \/ ([\d.]+))?\)$/.exec(value);
  const match = rgb ?? srgb;
  if (!match) throw new Error(`not a colour: ${value}`);
  const scale = rgb ? 1 : 255;
  const channels = match.slice(1, 4).map((channel) => Number(channel) * scale);
  const alpha = match[4] === undefined ? 1 : Number(match[4]);
  const bytes = alpha === 1 ? channels : [...channels, alpha * 255];
  return `#${bytes.map((byte) => Math.round(byte).toString(16).padStart(2, '0')).join('')}`;
}

const TRANSPARENT = '#00000000';

// The value once every running transition of the element has ended, so a test sees where
// the cascade lands and not a colour on its way there.
async function style(target: Locator, property: string): Promise<string> {
  const value = await target.evaluate(async (element, name) => {
    getComputedStyle(element).getPropertyValue(name);
    await Promise.all(element.getAnimations().map((animation) => animation.finished));
    return getComputedStyle(element).getPropertyValue(name);
  }, property);
  return /^(rgb|color)/.test(value) ? hex(value) : value;
}

// A token resolved to a colour, through an element that inherits it from the root.
async function token(page: Page, name: string): Promise<string> {
  const value = await page.evaluate((tokenName) => {
    const probe = document.body.appendChild(document.createElement('i'));
    probe.style.color = `var(${tokenName})`;
    const colour = getComputedStyle(probe).color;
    probe.remove();
    return colour;
  }, name);
  return hex(value);
}

async function tokens(page: Page, names: string[]): Promise<Record<string, string>> {
  const entries = await Promise.all(names.map(async (name) => [name, await token(page, name)]));
  return Object.fromEntries(entries);
}

async function setRoot(page: Page, attribute: string, value: string | null): Promise<void> {
  await page.evaluate(
    ([name, text]) => {
      if (text === null) document.documentElement.removeAttribute(name);
      else document.documentElement.setAttribute(name, text);
    },
    [attribute, value] as const,
  );
}

// The application writes the chosen accent as an inline custom property of the root.
async function setAccent(page: Page, accent: string): Promise<void> {
  await page.evaluate(
    (colour) => document.documentElement.style.setProperty('--accent', colour),
    accent,
  );
}

test.describe('theme tokens', () => {
  const TOKENS: Record<string, Record<Theme, string>> = {
    '--page': { dark: '#14130f', light: '#f5f3ef' },
    '--surface': { dark: '#201d19', light: '#e9e5de' },
    '--card': { dark: '#28241f', light: '#fffdf9' },
    '--hover': { dark: '#322d28', light: '#f7f2eb' },
    '--text': { dark: '#f2e8d8', light: '#2c2822' },
    '--danger': { dark: '#ef9b91', light: '#a93224' },
    '--accent': { dark: '#4e2f88', light: '#4e2f88' },
    '--accent-soft': { dark: '#2d2238', light: '#beb2c6' },
    '--accent-edit': { dark: '#23153d', light: '#23153d' },
    '--column': { dark: '#1b1815', light: '#e9e5de' },
  };
  const NAMES = Object.keys(TOKENS);
  const expected = (theme: Theme) =>
    Object.fromEntries(NAMES.map((name) => [name, TOKENS[name][theme]]));

  // Only "light" selects the light tokens; anything else, or nothing, leaves the dark ones.
  const ATTRIBUTES: { dataTheme: string | null; theme: Theme }[] = [
    { dataTheme: null, theme: 'dark' },
    { dataTheme: 'dark', theme: 'dark' },
    { dataTheme: 'light', theme: 'light' },
    { dataTheme: 'Light', theme: 'dark' },
    { dataTheme: 'sepia', theme: 'dark' },
  ];

  for (const { dataTheme, theme } of ATTRIBUTES) {
    test(`data-theme ${dataTheme ?? 'absent'} gives the ${theme} tokens`, async ({ page }) => {
      await openScreen(page, 'dashboard', { theme: theme === 'dark' ? 'light' : 'dark' });
      await setRoot(page, 'data-theme', dataTheme);
      expect(await tokens(page, NAMES)).toEqual(expected(theme));
      const root = page.locator('html');
      expect(await style(root, 'color-scheme')).toBe(theme);
      expect(await style(root, 'background-color')).toBe(TOKENS['--page'][theme]);
    });
  }

  // The derived tokens and the places that draw with them follow a new inline accent at
  // once, in both themes, without any rule being touched.
  const ACCENTS = [
    { accent: '#4e2f88', soft: { dark: '#2d2238', light: '#beb2c6' }, edit: '#23153d' },
    { accent: '#2b65b4', soft: { dark: '#233144', light: '#b4c1d2' }, edit: '#132d51' },
  ];

  for (const { accent, soft, edit } of ACCENTS) {
    test(`the accent ${accent} recolours every derived token and its uses`, async ({ page }) => {
      await openScreen(page, 'dashboard');
      for (const theme of ['dark', 'light'] as const) {
        await setRoot(page, 'data-theme', theme);
        await setAccent(page, accent);
        expect(await tokens(page, ['--accent', '--accent-soft', '--accent-edit'])).toEqual({
          '--accent': accent,
          '--accent-soft': soft[theme],
          '--accent-edit': edit,
        });
        expect(await style(page.locator('.mini-month-day.today').first(), 'background-color')).toBe(
          accent,
        );
        expect(
          await style(page.locator('.mini-month-day.has-event').first(), 'background-color'),
        ).toBe(soft[theme]);
        expect(await style(page.locator('.new-board-plus'), 'background-color')).toBe(accent);
      }
    });
  }

  test('an accent that is not a colour leaves its uses at their initial value', async ({
    page,
  }) => {
    await openScreen(page, 'dashboard');
    await setAccent(page, 'not-a-colour');
    for (const selector of [
      '.mini-month-day.today',
      '.mini-month-day.has-event',
      '.new-board-plus',
    ]) {
      expect(await style(page.locator(selector).first(), 'background-color'), selector).toBe(
        TRANSPARENT,
      );
    }
  });
});

test.describe('focus rings', () => {
  // The accent mixed with 30% white.
  const RING = '#836dac';

  async function ring(target: Locator) {
    return {
      focusVisible: await target.evaluate((element) => element.matches(':focus-visible')),
      colour: await style(target, 'outline-color'),
      style: await style(target, 'outline-style'),
      width: await style(target, 'outline-width'),
      offset: await style(target, 'outline-offset'),
    };
  }

  test('a button reached with the keyboard shows the ring, and a pointer press hides it', async ({
    page,
  }) => {
    await openScreen(page, 'dashboard');
    await page.keyboard.press('Tab');
    const brand = page.locator('.brand');
    await expect(brand).toBeFocused();
    expect(await ring(brand)).toEqual({
      focusVisible: true,
      colour: RING,
      style: 'solid',
      width: '2px',
      offset: '-2px',
    });

    // Still focused and still focus-visible to the engine: only the pointer modality hides it.
    await brand.click();
    await expect(page.locator('html')).toHaveAttribute('data-focus-modality', 'pointer');
    expect(await ring(brand)).toMatchObject({ focusVisible: true, colour: TRANSPARENT });
  });

  test('the checkbox of the task editor follows the focus modality', async ({ page }) => {
    await openScreen(page, 'editor');
    const checkbox = page.locator('.modal input[type=checkbox]');
    await page.keyboard.press('Shift');
    await checkbox.focus();
    expect(await ring(checkbox)).toMatchObject({ focusVisible: true, colour: RING, width: '2px' });

    await setRoot(page, 'data-focus-modality', 'pointer');
    expect(await ring(checkbox)).toMatchObject({ focusVisible: true, colour: TRANSPARENT });
  });

  // A focused field of a dialog shows where the focus is by its background alone, in
  // either modality. The background is dark in both themes, so its text is light in both.
  const INPUT = { dark: '#1b1a17', light: '#f8f5f0' };

  for (const theme of ['dark', 'light'] as const) {
    test(`a focused dialog field has the edit background and no outline (${theme})`, async ({
      page,
    }) => {
      await openScreen(page, 'editor', { theme });
      const fields = [page.locator('.modal input[type=text]'), page.locator('.modal textarea')];
      for (const modality of ['keyboard', 'pointer']) {
        await setRoot(page, 'data-focus-modality', modality);
        for (const field of fields) {
          await field.focus();
          const look = {
            background: await style(field, 'background-color'),
            outline: await style(field, 'outline-style'),
            color: await style(field, 'color'),
          };
          expect(look, modality).toEqual({
            background: '#23153d',
            outline: 'none',
            color: '#f2e8d8',
          });
        }
      }
      // Not focused: the input colour behind a transparent border.
      const date = page.locator('.modal input[type=date]');
      expect(await style(date, 'background-color')).toBe(INPUT[theme]);
      expect(await style(date, 'border-top-color')).toBe(TRANSPARENT);
    });
  }
});

test.describe('controls', () => {
  const SIZES: { control: string; selector: string; property: string; value: string }[] = [
    {
      control: 'a plain button',
      selector: '.modal-footer button:not(.primary):not(.danger)',
      property: 'border-top-left-radius',
      value: '7px',
    },
    {
      control: 'a primary button',
      selector: '.modal-footer button.primary',
      property: 'border-top-left-radius',
      value: '7px',
    },
    {
      control: 'a text field',
      selector: '.modal input[type=text]',
      property: 'border-top-left-radius',
      value: '6px',
    },
    {
      control: 'a text area',
      selector: '.modal textarea',
      property: 'border-bottom-right-radius',
      value: '6px',
    },
    {
      control: 'a checkbox',
      selector: '.modal input[type=checkbox]',
      property: 'width',
      value: '15px',
    },
    {
      control: 'a checkbox',
      selector: '.modal input[type=checkbox]',
      property: 'height',
      value: '15px',
    },
  ];

  test('button and field corners, checkbox size', async ({ page }) => {
    await openScreen(page, 'editor');
    for (const { control, selector, property, value } of SIZES) {
      expect
        .soft(await style(page.locator(selector).first(), property), `${control}: ${property}`)
        .toBe(value);
    }
  });

  test('the checkbox is tinted with the current accent', async ({ page }) => {
    await openScreen(page, 'editor');
    const checkbox = page.locator('.modal input[type=checkbox]');
    expect(await style(checkbox, 'accent-color')).toBe('#4e2f88');
    await setAccent(page, '#657d36');
    expect(await style(checkbox, 'accent-color')).toBe('#657d36');
  });
});

test.describe('window widths', () => {
  test.skip(
    attached,
    "widths the program's window is not at, some under its 1024 by 640 minimum, need a browser of their own",
  );
  const SIDEBAR: { width: number; collapsed: boolean; sidebar: number }[] = [
    { width: 1440, collapsed: false, sidebar: 230 },
    { width: 1280, collapsed: false, sidebar: 230 },
    { width: 1101, collapsed: false, sidebar: 230 },
    { width: 1100, collapsed: false, sidebar: 172 },
    { width: 761, collapsed: false, sidebar: 172 },
    { width: 760, collapsed: false, sidebar: 64 },
    { width: 1440, collapsed: true, sidebar: 64 },
    { width: 1100, collapsed: true, sidebar: 64 },
    { width: 760, collapsed: true, sidebar: 64 },
  ];

  for (const { width, collapsed, sidebar } of SIDEBAR) {
    test(`at ${width}px the ${collapsed ? 'collapsed' : 'expanded'} sidebar is ${sidebar}px wide`, async ({
      page,
    }) => {
      await openScreen(page, 'board', { width });
      if (collapsed) await page.locator('.sidebar-collapse').click();
      expect((await page.locator('.sidebar').boundingBox())?.width).toBe(sidebar);
      expect((await page.locator('.main').boundingBox())?.width).toBe(width - sidebar);
    });
  }

  // The rules add up: each width also hides what the wider ones hide.
  const VISIBILITY: { width: number; collapsed?: boolean; shown: string[]; hidden: string[] }[] = [
    {
      width: 1281,
      shown: [
        '.project-mark',
        '.header-period',
        '.sprint-chip',
        '.header-actions .icon',
        '.nav-label',
        '.sidebar-heading',
        '.brand strong',
      ],
      hidden: [],
    },
    {
      width: 1280,
      shown: ['.sprint-chip', '.header-actions .icon', '.nav-label'],
      hidden: ['.project-mark', '.header-period'],
    },
    {
      width: 1100,
      shown: ['.board-heading h1', '.header-actions .primary', '.nav-label', '.sidebar-heading'],
      hidden: [
        '.project-mark',
        '.header-period',
        '.header-center',
        '.sprint-chip',
        '.header-actions .icon',
      ],
    },
    {
      width: 760,
      shown: [
        '.brand-icon',
        '.sidebar-collapse',
        '.board-dot',
        '.theme-switch',
        '.header-actions .primary',
      ],
      hidden: [
        '.header-center',
        '.header-actions .icon',
        '.brand strong',
        '.nav-label',
        '.sidebar-heading',
      ],
    },
    {
      width: 760,
      collapsed: true,
      shown: ['.brand-icon', '.board-dot'],
      hidden: ['.nav-label', '.sidebar-heading', '.sidebar-theme-row', '.theme-switch'],
    },
  ];

  for (const { width, collapsed = false, shown, hidden } of VISIBILITY) {
    test(`what shows at ${width}px${collapsed ? ' with the sidebar collapsed' : ''}`, async ({
      page,
    }) => {
      await openScreen(page, 'board', { width });
      if (collapsed) await page.locator('.sidebar-collapse').click();
      for (const selector of shown)
        await expect(page.locator(selector).first(), selector).toBeVisible();
      for (const selector of hidden) {
        for (const element of await page.locator(selector).all())
          await expect(element, selector).toBeHidden();
      }
    });
  }

  const LAYOUT: {
    width: number;
    screen: 'dashboard' | 'board' | 'editor';
    selector: string;
    property: string;
    value: string;
  }[] = [
    {
      width: 1281,
      screen: 'dashboard',
      selector: '.dashboard',
      property: 'padding-left',
      value: '20px',
    },
    {
      width: 1280,
      screen: 'dashboard',
      selector: '.dashboard',
      property: 'padding-left',
      value: '16px',
    },
    {
      width: 1280,
      screen: 'dashboard',
      selector: '.dashboard',
      property: 'padding-bottom',
      value: '16px',
    },
    {
      width: 1281,
      screen: 'dashboard',
      selector: '.dashboard',
      property: 'row-gap',
      value: '22px',
    },
    {
      width: 1280,
      screen: 'dashboard',
      selector: '.dashboard',
      property: 'row-gap',
      value: '18px',
    },
    {
      width: 1101,
      screen: 'dashboard',
      selector: '.dashboard-header h1',
      property: 'font-size',
      value: '20.8px',
    },
    {
      width: 1100,
      screen: 'dashboard',
      selector: '.dashboard-header h1',
      property: 'font-size',
      value: '19.2px',
    },
    { width: 761, screen: 'editor', selector: '.date-fields', property: 'row-gap', value: '14px' },
    { width: 760, screen: 'editor', selector: '.date-fields', property: 'row-gap', value: '0px' },
  ];

  for (const { width, screen, selector, property, value } of LAYOUT) {
    test(`at ${width}px ${selector} has ${property} ${value}`, async ({ page }) => {
      await openScreen(page, screen, { width });
      expect(await style(page.locator(selector), property)).toBe(value);
    });
  }

  // Counted from the resolved track sizes, e.g. "207px 207px".
  const TRACKS: {
    width: number;
    screen: 'board' | 'calendar' | 'editor';
    selector: string;
    tracks: number;
  }[] = [
    { width: 1101, screen: 'board', selector: '.board-header', tracks: 3 },
    { width: 1100, screen: 'board', selector: '.board-header', tracks: 2 },
    { width: 1101, screen: 'calendar', selector: '.calendar-layout', tracks: 2 },
    { width: 1100, screen: 'calendar', selector: '.calendar-layout', tracks: 1 },
    { width: 761, screen: 'editor', selector: '.date-fields', tracks: 2 },
    { width: 760, screen: 'editor', selector: '.date-fields', tracks: 1 },
  ];

  for (const { width, screen, selector, tracks } of TRACKS) {
    test(`at ${width}px ${selector} has ${tracks} column(s)`, async ({ page }) => {
      await openScreen(page, screen, { width });
      const columns = await style(page.locator(selector), 'grid-template-columns');
      expect(columns.split(' ')).toHaveLength(tracks);
    });
  }
});

test.describe('due-date chips', () => {
  const CHIPS: Record<string, Record<Theme, { background: string; color: string }>> = {
    soon: {
      dark: { background: '#a27609', color: '#332600' },
      light: { background: '#a27609', color: '#332600' },
    },
    overdue: {
      dark: { background: '#871717', color: '#ffffff' },
      light: { background: '#871717', color: '#ffffff' },
    },
    complete: {
      dark: { background: '#124626', color: '#ffffff' },
      light: { background: '#124626', color: '#ffffff' },
    },
    // No rule of its own: the plain chip, muted text on the hover colour.
    normal: {
      dark: { background: '#322d28', color: '#a99f91' },
      light: { background: '#f7f2eb', color: '#746d63' },
    },
  };

  for (const theme of ['dark', 'light'] as const) {
    test(`chip colours in the ${theme} theme`, async ({ page }) => {
      await openScreen(page, 'dashboard', { theme });
      // Only "normal" occurs on the demonstration dashboard; the other states get a chip
      // of their own in the strip of dated cards.
      await page.evaluate((states) => {
        const strip = document.querySelector('.dated-strip')!;
        for (const state of states) {
          const chip = strip.appendChild(document.createElement('span'));
          chip.className = `due-date ${state}`;
          chip.textContent = '13 nov';
        }
      }, Object.keys(CHIPS));
      for (const [state, colours] of Object.entries(CHIPS)) {
        const chip = page.locator(`.dated-strip > .due-date.${state}`);
        const actual = {
          background: await style(chip, 'background-color'),
          color: await style(chip, 'color'),
        };
        expect(actual, state).toEqual(colours[theme]);
      }
    });
  }
});

// WCAG 2.x relative luminance and contrast ratio of two opaque #rrggbb colours.
function luminance(colour: string): number {
  const [red, green, blue] = [1, 3, 5].map((start) => {
    const channel = parseInt(colour.slice(start, start + 2), 16) / 255;
    return channel <= 0.03928 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
}

function contrast(first: string, second: string): number {
  const [lighter, darker] = [luminance(first), luminance(second)].sort((a, b) => b - a);
  return (lighter + 0.05) / (darker + 0.05);
}

// The hue of an opaque #rrggbb colour in degrees.
function hue(colour: string): number {
  const [red, green, blue] = [1, 3, 5].map((start) => parseInt(colour.slice(start, start + 2), 16));
  const max = Math.max(red, green, blue);
  const span = max - Math.min(red, green, blue);
  if (span === 0) return 0;
  const sector =
    max === red
      ? (green - blue) / span
      : max === green
        ? (blue - red) / span + 2
        : (red - green) / span + 4;
  return (sector * 60 + 360) % 360;
}

test.describe('accent as text', () => {
  // Each place the accent colours text, and the box whose background is behind that text,
  // at rest and under the pointer.
  const USES: { screen: 'dashboard' | 'board' | 'calendar'; text: string; box: string }[] = [
    { screen: 'dashboard', text: '.active-sprint-title strong', box: '.active-sprint-preview' },
    { screen: 'board', text: '.sprint-chip', box: '.sprint-chip' },
    { screen: 'calendar', text: '.calendar-event-date', box: '.calendar-event' },
  ];

  for (const theme of ['dark', 'light'] as const) {
    for (const { screen, text, box } of USES) {
      test(`${text} reads at 4.5:1 in the accent's hue with every accent of the palette (${theme})`, async ({
        page,
      }) => {
        await openScreen(page, screen, { theme });
        const label = page.locator(text).first();
        const behind = page.locator(box).first();
        for (const accent of ACCENT_PALETTE) {
          await setAccent(page, accent);
          const colour = await style(label, 'color');
          const atRest = await style(behind, 'background-color');
          await behind.hover();
          const underPointer = await style(behind, 'background-color');
          await page.mouse.move(0, 0);
          for (const background of [atRest, underPointer]) {
            expect
              .soft(contrast(colour, background), `${colour} for ${accent} on ${background}`)
              .toBeGreaterThanOrEqual(4.5);
          }
          // Hues compared around the circle, so 355° and 5° are 10° apart.
          const apart = Math.abs(((hue(colour) - hue(accent) + 540) % 360) - 180);
          expect.soft(apart, `hue of ${colour} for ${accent}`).toBeLessThanOrEqual(20);
        }
      });
    }
  }
});

test.describe('dialogs', () => {
  test.skip(
    attached,
    "window sizes the program's window is not at, some under its 1024 by 640 minimum, need a browser of their own",
  );
  test('a dialog taller than the window scrolls inside with its header and footer pinned', async ({
    page,
  }) => {
    await openScreen(page, 'editor', { height: 420 });
    const modal = page.locator('.modal');
    const size = await modal.evaluate((element) => ({
      height: element.getBoundingClientRect().height,
      scrollHeight: element.scrollHeight,
    }));
    expect(size.height).toBe(420 - 36);
    expect(size.scrollHeight).toBeGreaterThan(size.height);

    for (const position of [0, 0.5, 1]) {
      await modal.evaluate((element, share) => {
        element.scrollTop = share * (element.scrollHeight - element.clientHeight);
      }, position);
      const box = (await modal.boundingBox())!;
      const header = (await page.locator('.modal-header').boundingBox())!;
      const footer = (await page.locator('.modal-footer').boundingBox())!;
      expect(header.y, `header at ${position}`).toBeCloseTo(box.y, 0);
      expect(footer.y + footer.height, `footer at ${position}`).toBeCloseTo(box.y + box.height, 0);
    }
  });

  // In small windows the engine's own cap on a modal dialog (the window less 2em and 6px)
  // is a little narrower than the sheet's, so there only the bound is checked.
  const WIDTHS: { screen: 'editor' | 'settings'; width: number; dialog: number; exact: boolean }[] =
    [
      { screen: 'editor', width: 1280, dialog: 480, exact: true },
      { screen: 'editor', width: 400, dialog: 368, exact: false },
      { screen: 'settings', width: 1280, dialog: 608, exact: true },
      { screen: 'settings', width: 600, dialog: 568, exact: false },
    ];

  for (const { screen, width, dialog, exact } of WIDTHS) {
    test(`the ${screen} dialog in a ${width}px window is ${exact ? '' : 'at most '}${dialog}px wide`, async ({
      page,
    }) => {
      await openScreen(page, screen, { width });
      const actual = (await page.locator('.modal').boundingBox())!.width;
      if (exact) expect(actual).toBe(dialog);
      else expect(actual).toBeLessThanOrEqual(dialog);
    });
  }
});

test.describe('precedence', () => {
  // Rules that tie with a hover rule and stand later keep their look under the pointer.
  // The first row is the control: an ordinary card does take the hover colour.
  const HOVER: {
    case: string;
    screen: 'board' | 'settings';
    selector: string;
    property: string;
    under: string;
  }[] = [
    {
      case: 'an open card takes the hover colour',
      screen: 'board',
      selector: '.card:not(.done)',
      property: 'background-color',
      under: '#322d28',
    },
    {
      case: 'an unselected theme segment stays transparent',
      screen: 'settings',
      selector: '.segmented button:not(.selected)',
      property: 'background-color',
      under: TRANSPARENT,
    },
    {
      case: 'the selected theme segment stays accent',
      screen: 'settings',
      selector: '.segmented button.selected',
      property: 'background-color',
      under: '#4e2f88',
    },
    {
      case: 'the current tab keeps the soft accent',
      screen: 'board',
      selector: '.board-tabs button.active',
      property: 'background-color',
      under: '#2d2238',
    },
    {
      case: 'a done card keeps its done colour',
      screen: 'board',
      selector: '.card.done',
      property: 'background-color',
      under: 'unchanged',
    },
    {
      case: 'a checked box keeps its 80% accent border',
      screen: 'board',
      selector: '.card-complete.checked',
      property: 'border-top-color',
      under: '#4e2f88cc',
    },
    {
      case: 'a checked box takes the surface colour',
      screen: 'board',
      selector: '.card-complete.checked',
      property: 'background-color',
      under: '#201d19',
    },
    {
      case: 'a column title keeps no background',
      screen: 'board',
      selector: '.column-title',
      property: 'background-color',
      under: TRANSPARENT,
    },
  ];

  for (const { case: name, screen, selector, property, under } of HOVER) {
    test(`under the pointer ${name}`, async ({ page }) => {
      await openScreen(page, screen);
      const target = page.locator(selector).first();
      const before = await style(target, property);
      await target.hover();
      const after = await style(target, property);
      expect(after).toBe(under === 'unchanged' ? before : under);
      if (under === 'unchanged') expect(after).not.toBe('#322d28');
    });
  }

  // Ties decided by order, and rules that win by specificity alone.
  const TIES: Record<
    'board' | 'calendar' | 'settings',
    { case: string; selector: string; property: string; value: string }[]
  > = {
    board: [
      {
        case: 'the header icon buttons have no padding',
        selector: '.header-actions > .icon',
        property: 'padding-left',
        value: '0px',
      },
      {
        case: 'the header icon buttons are muted',
        selector: '.header-actions > .icon',
        property: 'color',
        value: '#a99f91',
      },
      {
        case: 'a starred star is accent-coloured',
        selector: '.project-star.starred',
        property: 'color',
        value: '#4e2f88',
      },
      {
        case: 'the column menu keeps the icon button padding',
        selector: '.column-menu',
        property: 'padding-left',
        value: '7.2px',
      },
      {
        case: 'the new-task button has the field radius',
        selector: '.header-actions .primary.small',
        property: 'border-top-left-radius',
        value: '6px',
      },
    ],
    calendar: [
      {
        case: 'the calendar arrows have 4px padding',
        selector: '.calendar-nav > button',
        property: 'padding-left',
        value: '4px',
      },
    ],
    settings: [
      {
        case: 'the dialog close button keeps its own padding',
        selector: '.modal-header .icon',
        property: 'padding-top',
        value: '5px',
      },
    ],
  };

  for (const [screen, cases] of Object.entries(TIES) as [
    keyof typeof TIES,
    (typeof TIES)['board'],
  ][]) {
    test(`ties on the ${screen} screen`, async ({ page }) => {
      await openScreen(page, screen);
      for (const { case: name, selector, property, value } of cases) {
        expect.soft(await style(page.locator(selector).first(), property), name).toBe(value);
      }
    });
  }

  test('a day that is today and has events shows the today colours', async ({ page }) => {
    await openScreen(page, 'dashboard');
    const today = page.locator('.mini-month-day.today');
    await today.evaluate((day) => day.classList.add('has-event'));
    expect(await style(today, 'background-color')).toBe('#4e2f88');
    expect(await style(today, 'color')).toBe('#ffffff');
  });
});
