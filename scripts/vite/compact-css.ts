import type { Plugin } from 'postcss';

const STRING = /["']/;

function collapse(text: string): string {
  return text.replace(/\s+/g, ' ').trim();
}

/**
 * Strips the sheet's comments and layout whitespace and nothing else. Full CSS minifiers
 * merge shorthands and move declarations, and the sheet's order is part of its cascade;
 * this keeps every rule and every declaration where it was written, with its value as
 * written. Text inside quotes is left exactly as it is.
 */
export function compactCss(): Plugin {
  return {
    postcssPlugin: 'orvalune-compact-css',
    OnceExit(root) {
      root.walkComments((comment) => {
        comment.remove();
      });
      root.raws.after = '';
      root.raws.semicolon = false;
      root.walk((node) => {
        node.raws.before = '';
        switch (node.type) {
          case 'decl':
            node.raws.between = ':';
            if (node.important) node.raws.important = '!important';
            if (!STRING.test(node.value)) node.value = collapse(node.value);
            break;
          case 'rule':
            node.raws.between = '';
            node.raws.after = '';
            node.raws.semicolon = false;
            if (!STRING.test(node.selector)) {
              node.selector = node.selectors.map(collapse).join(',');
            }
            break;
          case 'atrule':
            node.raws.afterName = node.params === '' ? '' : ' ';
            node.raws.between = '';
            node.raws.after = '';
            node.raws.semicolon = false;
            if (!STRING.test(node.params)) node.params = collapse(node.params);
            break;
        }
      });
    },
  };
}
