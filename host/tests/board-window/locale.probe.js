// Run by locale_test.sh in the probe host, which keeps the window open for a screenshot.
// Replaces the page with three lines at fixed places, in one font, black on white: a date
// field holding 23 November 2026, then that day as text written the way the page's own
// language writes it, then as en-US writes it. Answers the page's language and the web
// view's languages; the test compares the lines' pixels.
const lang = document.documentElement.lang;
const day = new Date(2026, 10, 23);
const numeric = { day: '2-digit', month: '2-digit', year: 'numeric' };

const sheet = document.createElement('style');
// The date field's parts lose the engine's padding so that its text lands on exactly the
// pixels where the same text in a plain field does.
sheet.textContent = `
  html, body { all: initial; background: #fff; }
  input { all: unset; position: fixed; left: 20px; width: 400px; height: 60px;
          font: 32px/60px monospace; color: #000; background: #fff; caret-color: transparent; }
  input::-webkit-datetime-edit, input::-webkit-datetime-edit-fields-wrapper,
  input::-webkit-datetime-edit-day-field, input::-webkit-datetime-edit-month-field,
  input::-webkit-datetime-edit-year-field, input::-webkit-datetime-edit-text {
    padding: 0; margin: 0; border: 0;
  }`;
document.head.replaceChildren(sheet);

const lines = [
  ['date', '2026-11-23'],
  ['text', new Intl.DateTimeFormat(lang || 'und', numeric).format(day)],
  ['text', new Intl.DateTimeFormat('en-US', numeric).format(day)],
];
document.body.replaceChildren(
  ...lines.map(([type, value], line) => {
    const field = document.createElement('input');
    field.type = type;
    field.value = value;
    field.style.top = `${20 + line * 80}px`;
    return field;
  }),
);
await document.fonts.ready;
await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));

return {
  lang,
  language: navigator.language,
  languages: navigator.languages,
  intl: new Intl.DateTimeFormat().resolvedOptions().locale,
  pageWrites: lines[1][1],
  enUsWrites: lines[2][1],
};
