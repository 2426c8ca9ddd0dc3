import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { Icon, kebabGlyphName, markupOf, type GlyphName } from './Icon';

afterEach(cleanup);

const ALL_GLYPHS: GlyphName[] = [
  'AlignLeft',
  'ArrowLeft',
  'Bell',
  'CalendarDays',
  'CalendarRange',
  'Check',
  'ChevronLeft',
  'ChevronRight',
  'Clock',
  'Columns3',
  'Ellipsis',
  'Flag',
  'House',
  'Layers',
  'ListChecks',
  'Moon',
  'PanelLeftClose',
  'PanelLeftOpen',
  'Play',
  'Plus',
  'Route',
  'Settings',
  'Star',
  'Sun',
  'Trash2',
  'X',
];

function svgOf(element: React.ReactElement): SVGSVGElement {
  const { container } = render(element);
  expect(container.children).toHaveLength(1);
  return container.firstElementChild as SVGSVGElement;
}

function attributesOf(svg: Element): Record<string, string> {
  return Object.fromEntries(
    [...svg.attributes].map((attribute) => [attribute.name, attribute.value]),
  );
}

describe('Icon', () => {
  it.each([
    { size: undefined, expected: '24' },
    { size: 12, expected: '12' },
    { size: 17, expected: '17' },
  ])(
    'draws a 24-unit stroke glyph at size $size with exactly the convention attributes',
    ({ size, expected }) => {
      const svg = svgOf(<Icon name="Plus" size={size} />);
      expect(svg.namespaceURI).toBe('http://www.w3.org/2000/svg');
      expect(attributesOf(svg)).toEqual({
        xmlns: 'http://www.w3.org/2000/svg',
        width: expected,
        height: expected,
        viewBox: '0 0 24 24',
        fill: 'none',
        stroke: 'currentColor',
        'stroke-width': '2',
        'stroke-linecap': 'round',
        'stroke-linejoin': 'round',
        class: 'glyph glyph-plus',
      });
    },
  );

  it.each([
    ['AlignLeft', 'align-left'],
    ['PanelLeftClose', 'panel-left-close'],
    ['CalendarDays', 'calendar-days'],
    ['Columns3', 'columns3'],
    ['Trash2', 'trash2'],
    ['X', 'x'],
  ] as const)('names the glyph class of %s in kebab case: %s', (name, kebab) => {
    expect(kebabGlyphName(name)).toBe(kebab);
    expect(svgOf(<Icon name={name} />).getAttribute('class')).toBe(`glyph glyph-${kebab}`);
  });

  it('appends the class a use passes after the common and glyph classes', () => {
    const svg = svgOf(<Icon name="Star" size={15} className="preview-star" />);
    expect(svg.getAttribute('class')).toBe('glyph glyph-star preview-star');
  });

  // Icon packages commonly hide every icon from assistive technology; here only the
  // uses that ask for it are hidden, and a labelled glyph must stay visible to it.
  it.each([
    { props: {}, hidden: null, label: null },
    { props: { 'aria-hidden': 'true' as const }, hidden: 'true', label: null },
    { props: { 'aria-label': 'Prioridade' }, hidden: null, label: 'Prioridade' },
  ])('sets aria attributes only when passed: $props', ({ props, hidden, label }) => {
    const svg = svgOf(<Icon name="Flag" {...props} />);
    expect(svg.getAttribute('aria-hidden')).toBe(hidden);
    expect(svg.getAttribute('aria-label')).toBe(label);
  });

  // The drawing is the icon set's data turned into elements one for one: no wrapper, and
  // none of the data's bookkeeping (its React keys) leaking out as attributes.
  it.each([
    ['Check', '<path d="M20 6 9 17l-5-5"></path>'],
    ['Plus', '<path d="M5 12h14"></path><path d="M12 5v14"></path>'],
    ['X', '<path d="M18 6 6 18"></path><path d="m6 6 12 12"></path>'],
  ] as const)("draws %s as the icon set's elements directly inside the svg", (name, drawing) => {
    const svg = svgOf(<Icon name={name} />);
    expect(svg.innerHTML).toBe(drawing);
    // Made from markup, they must still be SVG elements, or nothing would be drawn.
    for (const element of svg.querySelectorAll('*')) {
      expect(element.namespaceURI).toBe('http://www.w3.org/2000/svg');
    }
  });

  it('writes any attribute value as one quoted attribute, and nested elements inside', () => {
    expect(markupOf(['g', { d: 'a"b<c&d', key: 'k1' }, [['circle', { r: 2, key: 'k2' }]]])).toBe(
      '<g d="a&quot;b&lt;c&amp;d"><circle r="2"></circle></g>',
    );
  });

  it('draws a distinct, non-empty shape for each of the 26 glyph names', () => {
    const drawings = ALL_GLYPHS.map((name) => {
      const svg = svgOf(<Icon name={name} />);
      expect(svg.children.length, name).toBeGreaterThan(0);
      return svg.innerHTML;
    });
    expect(new Set(drawings).size).toBe(ALL_GLYPHS.length);
  });
});
