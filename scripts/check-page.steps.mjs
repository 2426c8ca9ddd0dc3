// Reads a page's script of steps for scripts/check-page: one step a line, words separated
// by spaces, texts in double quotes (\" and \\ inside them), # starting a comment line:
//
//   click <role> "<name>"            presses the shown element of that role and name
//   type <role> "<name>" "<text>"    puts the text into that field, as typing does
//   wait-for-text "<text>"           waits until the text shows in the page (10 s)
//
// A role is an ARIA role (button, link, textbox, checkbox, radio, combobox, heading, tab…)
// and a name the element's accessible name, as Testing Library and Playwright find them.
//
//   node scripts/check-page.steps.mjs <file>   prints the steps as JSON, or one line that
//                                              names the first line it cannot read (status 2)

import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

/** The words each step takes after its name: a bare word or a quoted text. */
const SHAPES = {
  click: ['role', 'name'],
  type: ['role', 'name', 'value'],
  'wait-for-text': ['value'],
};
const QUOTED = new Set(['name', 'value']);

/** Splits one line into its words; a quoted word comes back as { text }. */
function split(line) {
  const found = [];
  let at = 0;
  while (at < line.length) {
    if (line[at] === ' ' || line[at] === '\t') {
      at += 1;
    } else if (line[at] === '"') {
      let text = '';
      for (at += 1; at < line.length && line[at] !== '"'; at += 1) {
        if (line[at] === '\\' && at + 1 < line.length) at += 1;
        text += line[at];
      }
      if (at >= line.length) throw new Error('a text is not closed with "');
      found.push({ text });
      at += 1;
    } else {
      const end = line.slice(at).search(/[\s"]/);
      const word = end < 0 ? line.slice(at) : line.slice(at, at + end);
      found.push(word);
      at += word.length;
    }
  }
  return found;
}

/**
 * The steps of a script, each with its line number and text.
 * @param {string} source
 * @param {string} [file] named in the error
 */
export function parseSteps(source, file = 'steps') {
  const steps = [];
  source.split(/\r?\n/).forEach((raw, index) => {
    const text = raw.trim();
    if (text === '' || text.startsWith('#')) return;
    const line = index + 1;
    const refuse = (why) => {
      throw new Error(`${file}:${line}: ${why}: ${text}`);
    };
    let words;
    try {
      words = split(text);
    } catch (error) {
      refuse(error.message);
    }
    const [action, ...rest] = words;
    const shape = typeof action === 'string' ? SHAPES[action] : undefined;
    if (!shape) refuse(`not a step (${Object.keys(SHAPES).join(', ')})`);
    if (rest.length !== shape.length) {
      refuse(
        `${action} takes ${shape.map((part) => (QUOTED.has(part) ? `"<${part}>"` : `<${part}>`)).join(' ')}`,
      );
    }
    const step = { line, text, action };
    shape.forEach((part, at) => {
      const word = rest[at];
      const quoted = typeof word === 'object';
      if (quoted !== QUOTED.has(part)) {
        refuse(
          `the ${part} ${QUOTED.has(part) ? 'is written in double quotes' : 'is one word, without quotes'}`,
        );
      }
      if (part === 'role' && !/^[a-z]+$/.test(word)) refuse(`"${word}" is not a role`);
      step[part] = quoted ? word.text : word;
    });
    steps.push(step);
  });
  return steps;
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const file = process.argv[2];
  try {
    process.stdout.write(JSON.stringify(parseSteps(readFileSync(file, 'utf8'), file)));
  } catch (error) {
    console.error(`check-page: ${error.message}`);
    process.exitCode = 2;
  }
}
