// Run by scripts/check-page as the body of an async function once the page has loaded,
// after check-page.listen.js has listened from document start, with `steps` defined before
// it: the page's script of steps as check-page read it, each { line, text, action, role,
// name, value }. Takes the steps one after the other, then returns what the listeners
// caught (at start, and during each step, under its line), every font face that failed,
// the families that loaded and how many steps were taken.
if (!Array.isArray(window.pageCheckCaught)) {
  return {
    address: location.href,
    caught: ['the listeners were not installed'],
    fonts: [],
    taken: 0,
  };
}
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
const heard = window.pageCheckCaught;

// What the page does in answer comes in tasks of its own (a rejection, a refusal, a late
// font): waits until nothing new has been heard for a moment.
async function settle(quiet = 300, longest = 3000) {
  await document.fonts.ready;
  for (let count = -1, waited = 0; count !== heard.length && waited < longest; waited += quiet) {
    count = heard.length;
    await pause(quiet);
  }
  await document.fonts.ready;
}

// The roles a step names, for the elements that have them without a role attribute.
const implicitRoles = {
  button: 'button, input[type="button"], input[type="submit"], input[type="reset"]',
  link: 'a[href], area[href]',
  textbox:
    'textarea, input:not([type]), input[type="text"], input[type="email"], input[type="search"], input[type="tel"], input[type="url"], input[type="password"]',
  checkbox: 'input[type="checkbox"]',
  radio: 'input[type="radio"]',
  combobox: 'select',
  heading: 'h1, h2, h3, h4, h5, h6',
  list: 'ul, ol',
  listitem: 'li',
  tab: '[role="tab"]',
};
const words = (text) => (text ?? '').replace(/\s+/g, ' ').trim();
// The accessible name, as far as a page's controls need it: aria-labelledby, aria-label,
// the field's label, the element's own text, its title or placeholder.
function accessibleName(element) {
  const labelledBy = element.getAttribute('aria-labelledby');
  if (labelledBy) {
    return words(
      labelledBy
        .split(/\s+/)
        .map((id) => document.getElementById(id)?.textContent)
        .join(' '),
    );
  }
  if (element.hasAttribute('aria-label')) return words(element.getAttribute('aria-label'));
  const labels = element.labels ? [...element.labels].map((label) => label.textContent) : [];
  if (labels.length) return words(labels.join(' '));
  if (element instanceof HTMLInputElement && ['button', 'submit', 'reset'].includes(element.type)) {
    return words(element.value);
  }
  if (!(element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement)) {
    const own = words(element.textContent);
    if (own) return own;
  }
  return words(element.getAttribute('title') ?? element.getAttribute('placeholder'));
}
const shown = (element) => element.getClientRects().length > 0;
function find(role, name) {
  const selector = `[role="${role}"]${implicitRoles[role] ? `, ${implicitRoles[role]}` : ''}`;
  return [...document.querySelectorAll(selector)].find(
    (element) =>
      (!element.hasAttribute('role') || element.getAttribute('role') === role) &&
      shown(element) &&
      accessibleName(element) === name,
  );
}
async function waitFor(condition, ms = 10000) {
  for (const start = Date.now(); ; await pause(50)) {
    const found = condition();
    if (found || Date.now() - start > ms) return found;
  }
}

// Each returns what went wrong, or nothing.
const actions = {
  async click({ role, name }) {
    const element = await waitFor(() => find(role, name));
    if (!element) return `no ${role} named "${name}" is shown`;
    if (element.disabled) return `the ${role} "${name}" is disabled`;
    element.focus();
    element.click();
  },
  async type({ role, name, value }) {
    const element = await waitFor(() => find(role, name));
    if (!element) return `no ${role} named "${name}" is shown`;
    element.focus();
    // Through the element's own setter, then an input event, as typing does, so that a
    // framework that tracks the value (React) sees the change.
    const prototype = Object.getPrototypeOf(element);
    const setter = Object.getOwnPropertyDescriptor(prototype, 'value')?.set;
    if (!setter) return `the ${role} "${name}" takes no typed text`;
    setter.call(element, value);
    element.dispatchEvent(
      new InputEvent('input', { bubbles: true, data: value, inputType: 'insertText' }),
    );
    element.dispatchEvent(new Event('change', { bubbles: true }));
  },
  async 'wait-for-text'({ value }) {
    if (!(await waitFor(() => words(document.body.innerText).includes(words(value))))) {
      return `the text "${value}" did not show within 10 s`;
    }
  },
};

// A module's asynchronous start and the fonts it asks for late go on after the load event.
await settle(1000);
const caught = [...heard];
let taken = 0;
for (const step of steps) {
  const before = heard.length;
  console.info(`check-page: step ${step.line}`);
  let problem;
  try {
    problem = await actions[step.action](step);
  } catch (error) {
    problem = `${error.name}: ${error.message}`;
  }
  await settle();
  for (const what of heard.slice(before))
    caught.push(`during line ${step.line} (${step.text}): ${what}`);
  if (problem) {
    caught.push(`line ${step.line} (${step.text}): ${problem}; the steps after it were not taken`);
    break;
  }
  taken += 1;
}
console.info('check-page: steps done');

for (const face of [...document.fonts].filter((face) => face.status === 'error')) {
  caught.push(`font failed to load: ${face.family} (${face.style} ${face.weight})`);
}
const fonts = [...document.fonts]
  .filter((face) => face.status === 'loaded')
  .map((face) => face.family);
return { address: location.href, caught, fonts: [...new Set(fonts)], taken };
