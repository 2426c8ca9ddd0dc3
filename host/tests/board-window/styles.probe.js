// Run by styles_test.sh in the probe host as the body of an async function, while the test
// resizes the window to 1100 by 640. Reads computed styles in the real web view, where the
// engine is not the one the browser tests use. Returns the list of what is wrong.
const problems = [];
const expect = (what, actual, wanted) => {
  if (actual !== wanted) {
    problems.push(`${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(wanted)}`);
  }
};
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
// Up to a minute, however many looks that takes on a busy machine.
const until = async (what, condition) => {
  for (const end = Date.now() + 60000; Date.now() < end && !condition();) await sleep(50);
  if (!condition()) throw new Error(`gave up waiting for ${what}`);
};
const $ = (selector) => document.querySelector(selector);

// Colours as #rrggbb, or #rrggbbaa when not opaque; the engine writes color-mix() results
// as color(srgb …) and plain colours as rgb()/rgba().
const hex = (value) => {
  const rgb = /^rgba?\(([\d.]+), ([\d.]+), ([\d.]+)(?:, ([\d.]+))?\)$/.exec(value);
  const srgb = /^color\(srgb ([-\d.e]+) ([-\d.e]+) ([-\d.e]+)(?: \/ ([\d.]+))?\)$/.exec(value);
  const match = rgb ?? srgb;
  if (!match) return value;
  const channels = match.slice(1, 4).map((channel) => Number(channel) * (rgb ? 1 : 255));
  const alpha = match[4] === undefined ? 1 : Number(match[4]);
  const bytes = alpha === 1 ? channels : [...channels, alpha * 255];
  return `#${bytes.map((byte) => Math.round(byte).toString(16).padStart(2, '0')).join('')}`;
};
const style = (element, property) => hex(getComputedStyle(element).getPropertyValue(property));
const token = (name) => {
  const probe = document.body.appendChild(document.createElement('i'));
  probe.style.color = `var(${name})`;
  const colour = hex(getComputedStyle(probe).color);
  probe.remove();
  return colour;
};
const root = document.documentElement;

try {
  await until('the interface', () => $('.app'));
  await until('the window at 1100 by 640', () => innerWidth === 1100 && innerHeight === 640);

  // theme | inline accent | token | colour
  const tokens = [
    ['dark', null, '--accent-soft', '#2d2238'],
    ['dark', null, '--accent-edit', '#23153d'],
    ['dark', null, '--column', '#1b1815'],
    ['light', null, '--accent-soft', '#beb2c6'],
    ['light', null, '--accent-edit', '#23153d'],
    ['light', null, '--column', '#e9e5de'],
    ['dark', '#2b65b4', '--accent-soft', '#233144'],
    ['light', '#2b65b4', '--accent-soft', '#b4c1d2'],
    ['dark', '#2b65b4', '--accent-edit', '#132d51'],
    ['dark', null, '--accent-text', '#a895b4'],
    ['light', null, '--accent-text', '#3b2b50'],
    ['light', '#f48fb1', '--accent-text', '#865662'],
  ];
  const accent = root.style.getPropertyValue('--accent');
  for (const [theme, inlineAccent, name, colour] of tokens) {
    root.dataset.theme = theme;
    root.style.setProperty('--accent', inlineAccent ?? accent);
    expect(`${name} (${theme}, accent ${inlineAccent ?? accent})`, token(name), colour);
  }
  root.dataset.theme = 'dark';
  root.style.setProperty('--accent', accent);

  // The engine has the scrollbar pseudo-elements, so the standard properties stay unset.
  expect('scrollbar-width', style($('.board-nav'), 'scrollbar-width'), 'auto');

  const brand = $('.brand');
  brand.focus();
  expect('brand button focus-visible', brand.matches(':focus-visible'), true);
  for (const [modality, ring] of [
    ['keyboard', '#836dac'],
    ['pointer', '#00000000'],
  ]) {
    root.dataset.focusModality = modality;
    expect(`focus ring colour (${modality})`, style(brand, 'outline-color'), ring);
  }
  expect('focus ring width', style(brand, 'outline-width'), '2px');
  expect('focus ring offset', style(brand, 'outline-offset'), '-2px');
  brand.blur();

  // The width rules for 1280 and 1100 are in force.
  expect('sidebar width', $('.sidebar').getBoundingClientRect().width, 172);
  $('.sidebar-collapse').click();
  await until('the collapsed sidebar', () => $('.app.sidebar-collapsed'));
  expect('collapsed sidebar width', $('.sidebar').getBoundingClientRect().width, 64);
  $('.sidebar-collapse').click();
  await until('the expanded sidebar', () => !$('.app.sidebar-collapsed'));

  $('.board-nav .nav-item').click();
  await until('the board', () => $('.board-scroll'));
  for (const selector of ['.project-mark', '.header-center', '.header-actions .icon']) {
    expect(`${selector} display`, style($(selector), 'display'), 'none');
  }
  expect(
    'board header tracks',
    style($('.board-header'), 'grid-template-columns').split(' ').length,
    2,
  );
  expect(
    'new-task button radius',
    style($('.header-actions .primary'), 'border-top-left-radius'),
    '6px',
  );
  expect('column width at a 928px board', $('.column').getBoundingClientRect().width, 220);

  // A deadline chip of each state, next to the real ones.
  const chips = [
    ['soon', '#a27609', '#332600'],
    ['overdue', '#871717', '#ffffff'],
    ['complete', '#124626', '#ffffff'],
    ['normal', '#322d28', '#a99f91'],
  ];
  for (const [state, background, colour] of chips) {
    const chip = $('.card-meta-row').appendChild(document.createElement('span'));
    chip.className = `due-date ${state}`;
    expect(`${state} chip background`, style(chip, 'background-color'), background);
    expect(`${state} chip colour`, style(chip, 'color'), colour);
    chip.remove();
  }

  // The fullest task editor is taller than the 640px window, so it scrolls inside.
  [...document.querySelectorAll('.card')]
    .find((card) => card.querySelector('.card-checklist') && card.querySelector('.due-date'))
    .querySelector('.card-open')
    .click();
  await until('the task editor', () => $('.modal .checklist-summary'));
  const modal = $('.modal');
  expect('dialog height', modal.getBoundingClientRect().height, 640 - 36);
  expect('dialog scrolls', modal.scrollHeight > modal.clientHeight, true);
  expect(
    'plain button radius',
    style($('.modal-footer button:not(.primary):not(.danger)'), 'border-top-left-radius'),
    '7px',
  );
  expect('text field radius', style($('.modal input[type=text]'), 'border-top-left-radius'), '6px');
  for (const share of [0, 0.5, 1]) {
    modal.scrollTop = share * (modal.scrollHeight - modal.clientHeight);
    await sleep(50);
    const box = modal.getBoundingClientRect();
    expect(
      `header pinned at ${share}`,
      Math.round($('.modal-header').getBoundingClientRect().top - box.top),
      0,
    );
    expect(
      `footer pinned at ${share}`,
      Math.round(box.bottom - $('.modal-footer').getBoundingClientRect().bottom),
      0,
    );
  }
  const title = $('.modal input[type=text]');
  title.focus();
  expect('focused field background', style(title, 'background-color'), '#23153d');
  expect('focused field outline', style(title, 'outline-style'), 'none');
} catch (error) {
  problems.push(String(error));
}
return problems;
