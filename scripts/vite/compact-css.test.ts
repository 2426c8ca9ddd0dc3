import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import postcss, { type Root } from 'postcss';
import { describe, expect, it } from 'vitest';
import { compactCss } from './compact-css';

function compact(css: string): string {
  return postcss([compactCss()]).process(css, { from: undefined }).css;
}

// Every declaration in sheet order, each with the rules around it, whitespace aside.
function declarations(root: Root): string[] {
  const found: string[] = [];
  root.walkDecls((decl) => {
    const path: string[] = [];
    for (let parent = decl.parent; parent && parent.type !== 'root'; parent = parent.parent) {
      if (parent.type === 'rule') path.unshift(parent.selectors.join(','));
      if (parent.type === 'atrule') path.unshift(`@${parent.name} ${parent.params}`);
    }
    const value = `${decl.prop}:${decl.value}${decl.important ? '!important' : ''}`;
    found.push([...path, value].join(' | ').replace(/\s+/g, ' '));
  });
  return found;
}

describe('compactCss', () => {
  it.each([
    ['comments', '/* a */ .a { /* b */ color: red; } /* c */', '.a{color:red}'],
    [
      'declaration layout',
      '.a {\n  color: red;\n  margin: 0 auto;\n}\n',
      '.a{color:red;margin:0 auto}',
    ],
    ['selector lists', 'html,\nbody,\n#root { height: 100%; }', 'html,body,#root{height:100%}'],
    ['descendant and child combinators', '.a  .b > .c { top: 0; }', '.a .b > .c{top:0}'],
    [
      'values over several lines',
      '.a {\n  box-shadow:\n    0 1px 2px #000,\n    0 0 0 1px #fff;\n}',
      '.a{box-shadow:0 1px 2px #000, 0 0 0 1px #fff}',
    ],
    ['important', '.a { color: red ! important; }', '.a{color:red!important}'],
    ['quoted text untouched', '.a::after { content: "a  b"; }', '.a::after{content:"a  b"}'],
    [
      'nested rules of at-rules',
      '@media (max-width: 760px) {\n  .a { color: red; }\n\n  .b { color: blue; }\n}',
      '@media (max-width: 760px){.a{color:red}.b{color:blue}}',
    ],
    [
      'condition with a selector function',
      '@supports not selector(::-webkit-scrollbar) {\n  * { scrollbar-width: thin; }\n}',
      '@supports not selector(::-webkit-scrollbar){*{scrollbar-width:thin}}',
    ],
  ])('strips %s', (_, css, expected) => {
    expect(compact(css)).toBe(expected);
  });

  it('keeps every rule and declaration of a whole sheet, in order', () => {
    const sheet = readFileSync(resolve(import.meta.dirname, 'fixtures/sheet.css'), 'utf8');

    const compacted = compact(sheet);

    expect(declarations(postcss.parse(compacted))).toEqual(declarations(postcss.parse(sheet)));
    expect(compacted).not.toContain('/*');
    expect(compacted.length).toBeLessThan(sheet.length * 0.8);
  });
});
