import { describe, expect, it } from 'vitest';
import { parseSteps } from './check-page.steps.mjs';

describe('a script of steps for check-page', () => {
  it('reads each step with its line, skipping blank lines and comments', () => {
    const source = [
      '# the page adds what is typed',
      '',
      'type textbox "Novo item" "Comprar \\"pão\\" \\\\ leite"',
      '  click   button "Adicionar"  ',
      'wait-for-text "Comprar"',
    ].join('\n');
    expect(parseSteps(source)).toEqual([
      {
        line: 3,
        text: 'type textbox "Novo item" "Comprar \\"pão\\" \\\\ leite"',
        action: 'type',
        role: 'textbox',
        name: 'Novo item',
        value: 'Comprar "pão" \\ leite',
      },
      {
        line: 4,
        text: 'click   button "Adicionar"',
        action: 'click',
        role: 'button',
        name: 'Adicionar',
      },
      { line: 5, text: 'wait-for-text "Comprar"', action: 'wait-for-text', value: 'Comprar' },
    ]);
  });

  it.each([
    ['clik button "Adicionar"', 'page.steps:2: not a step (click, type, wait-for-text)'],
    ['click button Adicionar', 'page.steps:2: the name is written in double quotes'],
    ['click "button" "Adicionar"', 'page.steps:2: the role is one word, without quotes'],
    ['click button "Adicionar', 'page.steps:2: a text is not closed with "'],
    ['type textbox "Novo item"', 'page.steps:2: type takes <role> "<name>" "<value>"'],
    ['wait-for-text "a" "b"', 'page.steps:2: wait-for-text takes "<value>"'],
    ['click Button-1 "Adicionar"', 'page.steps:2: "Button-1" is not a role'],
  ])('refuses %s, naming its line and why', (line, why) => {
    expect(() => parseSteps(`# first\n${line}\n`, 'page.steps')).toThrow(`${why}: ${line}`);
  });
});
