// Run by the probe host once the page has loaded: takes a fresh start to one main screen
// the way a user gets there, by pressing what the user would press, and answers what the
// screen shows. The caller defines `screen` and `theme` before this text.

// Rendering follows a press within the same task or the next, so wait for what it shows.
async function find(selector, text) {
  for (let tries = 0; tries < 200; tries++) {
    const found = [...document.querySelectorAll(selector)].find(
      (element) => text === undefined || element.textContent.trim() === text,
    );
    if (found) return found;
    await new Promise((done) => setTimeout(done, 25));
  }
  throw new Error(`nothing on screen matches ${selector}${text === undefined ? '' : ` "${text}"`}`);
}

async function press(selector, text) {
  (await find(selector, text)).click();
}

const openBoard = () => press('.board-nav .nav-item', 'Produto');
const REACH = {
  dashboard: async () => {},
  board: async () => {
    await openBoard();
    await find('.board-scroll');
  },
  roadmap: async () => {
    await openBoard();
    await press('[role=tab][aria-label="Roadmap"]');
    await find('.roadmap-view');
  },
  calendar: async () => {
    await openBoard();
    await press('[role=tab][aria-label="Calendário"]');
    await find('.calendar-view');
  },
  // Labels, a checklist and a deadline: the fullest editor the demonstration has.
  editor: async () => {
    await openBoard();
    await press('.card[aria-label="Documentar o fluxo de criação de conta"]');
    await find('.modal .checklist-summary');
  },
  settings: async () => {
    await press('.sidebar-bottom .nav-item', 'Configurações');
    await find('.modal .accent-palette');
  },
};

if (!(screen in REACH)) throw new Error(`no screen called ${screen}`);
await find('.app');
if (theme === 'light') await press('.theme-switch');
await REACH[screen]();
await document.fonts.ready;
// Two frames: the last change has been laid out and painted.
await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));

const heading =
  document.querySelector('dialog[open]')?.getAttribute('aria-label') ??
  document.querySelector('.main h1')?.textContent;
return { screen, theme: document.documentElement.dataset.theme, heading };
