// Run by modal_test.sh in the probe host, which keeps the window open for the test's own
// presses. Opens the task editor on a card, types into its title, and answers where the
// test should press: on the editor's scrollbar, on the backdrop, and the box of the
// editor's header, whose pixels tell whether the editor is still open.
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
// Up to a minute, however many looks that takes on a busy machine.
const until = async (what, condition) => {
  for (const end = Date.now() + 60000; Date.now() < end && !condition();) await sleep(50);
  if (!condition()) throw new Error(`gave up waiting for ${what}`);
};
const $ = (selector) => document.querySelector(selector);

await until('the interface', () => $('.app'));
await until('the window at 1024 by 640', () => innerWidth === 1024 && innerHeight === 640);
$('.board-nav .nav-item').click();
await until('the board', () => $('.card .card-open'));
// The fullest task editor, which is taller than the window's smallest size.
[...document.querySelectorAll('.card')]
  .find((card) => card.querySelector('.card-checklist') && card.querySelector('.due-date'))
  .querySelector('.card-open')
  .click();
await until('the task editor', () => $('.modal .checklist-summary'));

// Typed as React sees typing: through the field's own value setter, then an input event.
const title = $('.modal input[type=text]');
Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(title, 'Não salvo');
title.dispatchEvent(new Event('input', { bubbles: true }));
title.blur();

const modal = $('.modal');
const box = modal.getBoundingClientRect();
const style = getComputedStyle(modal);
const borderLeft = parseFloat(style.borderLeftWidth);
const borderRight = parseFloat(style.borderRightWidth);
const scrollbar = modal.offsetWidth - modal.clientWidth - borderLeft - borderRight;
const header = $('.modal-header').getBoundingClientRect();
await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));

return {
  overflow: modal.scrollHeight - modal.clientHeight,
  scrollbar,
  scrollbarX: Math.floor(box.right - borderRight - scrollbar / 2),
  scrollbarY: Math.floor(box.bottom - scrollbar - 8),
  backdropX: Math.floor(box.left / 2),
  backdropY: Math.floor((box.top + box.bottom) / 2),
  header: `${Math.floor(header.width)}x${Math.floor(header.height)}+${Math.ceil(header.left)}+${Math.ceil(header.top)}`,
};
