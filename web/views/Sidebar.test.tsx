import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DEMO_PROJECTS } from '../model';
import type { Theme, View } from '../state/types';
import pageIconSource from '../assets/icon.svg?raw';
import { BrandMark, Sidebar, ThemeSwitch, type SidebarProps } from './Sidebar';

afterEach(cleanup);

function renderSidebar(overrides: Partial<SidebarProps> = {}) {
  const props: SidebarProps = {
    theme: 'dark',
    onThemeChange: vi.fn(),
    collapsed: false,
    onToggleCollapse: vi.fn(),
    projects: DEMO_PROJECTS,
    view: { kind: 'home' },
    onHome: vi.fn(),
    onOpenProject: vi.fn(),
    onNewProject: vi.fn(),
    onSettings: vi.fn(),
    ...overrides,
  };
  const { container } = render(<Sidebar {...props} />);
  return { props, aside: container.firstElementChild as HTMLElement };
}

/** The label and class of every navigation item, in document order. */
function navItems(aside: HTMLElement) {
  return [...aside.querySelectorAll('.nav-item')].map((item) => [item.textContent, item.className]);
}

describe('Sidebar', () => {
  it('lays out brand, navigation, the project list and the bottom row', () => {
    const { aside } = renderSidebar();
    expect(aside.tagName).toBe('ASIDE');
    expect(aside.className).toBe('sidebar');
    expect(aside.getAttribute('aria-label')).toBe('Navegação principal');
    expect([...aside.children].map((child) => `${child.tagName} ${child.className}`)).toEqual([
      'DIV sidebar-brand-row',
      'BUTTON nav-item active',
      'BUTTON nav-item',
      'DIV sidebar-heading',
      'NAV board-nav',
      'DIV sidebar-bottom',
    ]);

    const brand = aside.querySelector('.sidebar-brand-row > button.brand')!;
    expect(brand.querySelector(':scope > svg.brand-icon')!.getAttribute('width')).toBe('20');
    expect(brand.querySelector(':scope > strong')!.innerHTML).toBe('Orvalune<span>TEMPLATE</span>');

    const heading = aside.querySelector('.sidebar-heading')!;
    expect(heading.innerHTML).toBe('<span>Projetos</span><span class="count">3</span>');

    const nav = aside.querySelector('nav.board-nav')!;
    expect(nav.getAttribute('aria-label')).toBe('Projetos');
    expect(nav.children[0].innerHTML).toBe(
      '<span class="board-dot" aria-hidden="true"></span><span class="nav-label">Produto</span>',
    );
    expect([...nav.children].map((button) => button.textContent)).toEqual([
      'Produto',
      'Design System',
      'Operações',
    ]);

    const themeRow = aside.querySelector('.sidebar-bottom > .sidebar-theme-row')!;
    expect(themeRow.firstElementChild!.outerHTML).toBe('<span class="nav-label">Tema</span>');
    expect(themeRow.querySelector('button.theme-switch')).not.toBeNull();

    for (const button of aside.querySelectorAll('button'))
      expect(button.getAttribute('type')).toBe('button');
  });

  it.each<{ view: View; active: string | null }>([
    { view: { kind: 'home' }, active: 'Home' },
    { view: { kind: 'board', projectId: 'design' }, active: 'Design System' },
    { view: { kind: 'board', projectId: 'operacoes' }, active: 'Operações' },
    // A project id that names no project shows the dashboard with nothing active.
    { view: { kind: 'board', projectId: 'project-404' }, active: null },
  ])('marks $active alone as active for view $view', ({ view, active }) => {
    const { aside } = renderSidebar({ view });
    const expected = [
      'Home',
      'Novo projeto',
      'Produto',
      'Design System',
      'Operações',
      'Configurações',
    ].map((label) => [label, label === active ? 'nav-item active' : 'nav-item']);
    expect(navItems(aside)).toEqual(expected);
  });

  it('lists a project appended to the list last and counts it', () => {
    const created = { ...DEMO_PROJECTS[0], id: 'project-1', title: 'Produto', starred: false };
    const { aside } = renderSidebar({
      projects: [...DEMO_PROJECTS, created],
      view: { kind: 'board', projectId: 'project-1' },
    });
    expect(aside.querySelector('.count')!.textContent).toBe('4');
    const buttons = [...aside.querySelectorAll('.board-nav > button')];
    expect(buttons.map((button) => button.className)).toEqual([
      'nav-item',
      'nav-item',
      'nav-item',
      'nav-item active',
    ]);
  });

  it.each([
    { collapsed: false, label: 'Recolher menu', glyph: 'glyph-panel-left-close' },
    { collapsed: true, label: 'Expandir menu', glyph: 'glyph-panel-left-open' },
  ])(
    'shows the collapse button as $label while collapsed is $collapsed',
    async ({ collapsed, label, glyph }) => {
      const { props } = renderSidebar({ collapsed });
      const button = screen.getByRole('button', { name: label });
      expect(button.className).toBe('icon sidebar-collapse');
      expect(button.children).toHaveLength(1);
      expect(button.firstElementChild!.classList).toContain(glyph);
      expect(button.firstElementChild!.getAttribute('width')).toBe('17');

      await userEvent.click(button);
      expect(props.onToggleCollapse).toHaveBeenCalledExactlyOnceWith();
    },
  );

  it('reports each navigation press through its own callback', async () => {
    const { props, aside } = renderSidebar();
    const user = userEvent.setup();

    await user.click(aside.querySelector('button.brand')!);
    await user.click(screen.getByRole('button', { name: 'Home' }));
    // No-argument callbacks are called without the click event.
    expect(vi.mocked(props.onHome).mock.calls).toEqual([[], []]);

    await user.click(screen.getByRole('button', { name: 'Novo projeto' }));
    expect(props.onNewProject).toHaveBeenCalledExactlyOnceWith();

    await user.click(screen.getByRole('button', { name: 'Design System' }));
    expect(props.onOpenProject).toHaveBeenCalledExactlyOnceWith('design');

    await user.click(screen.getByRole('button', { name: 'Configurações' }));
    expect(props.onSettings).toHaveBeenCalledExactlyOnceWith();

    await user.click(screen.getByRole('switch', { name: 'Alternar tema' }));
    expect(props.onThemeChange).toHaveBeenCalledExactlyOnceWith('light');
  });
});

describe('ThemeSwitch', () => {
  it.each<{ theme: Theme; checked: string; side: string; next: Theme }>([
    { theme: 'dark', checked: 'true', side: 'end', next: 'light' },
    { theme: 'light', checked: 'false', side: 'start', next: 'dark' },
  ])(
    'in the $theme theme reads checked=$checked, thumb at $side, and asks for $next',
    async (row) => {
      const onChange = vi.fn();
      render(<ThemeSwitch theme={row.theme} onChange={onChange} />);
      const button = screen.getByRole('switch', { name: 'Alternar tema' });
      expect(button.className).toBe('theme-switch');
      expect(button.getAttribute('type')).toBe('button');
      expect(button.getAttribute('aria-checked')).toBe(row.checked);

      // The style sheet picks the sun or the moon by position, so the order is fixed.
      const [thumb, sun, moon] = button.children;
      expect(button.children).toHaveLength(3);
      expect(thumb.outerHTML).toBe(
        `<span class="theme-switch-thumb" data-side="${row.side}"></span>`,
      );
      for (const [glyph, name] of [
        [sun, 'sun'],
        [moon, 'moon'],
      ] as const) {
        expect(glyph.getAttribute('class')).toBe(`glyph glyph-${name}`);
        expect(glyph.getAttribute('width')).toBe('14');
        expect(glyph.getAttribute('aria-hidden')).toBe('true');
      }

      await userEvent.click(button);
      expect(onChange).toHaveBeenCalledExactlyOnceWith(row.next);
    },
  );
});

describe('BrandMark', () => {
  it.each([
    { size: undefined, expected: '20' },
    { size: 64, expected: '64' },
  ])('is a decorative 512-unit drawing at size $size', ({ size, expected }) => {
    const { container } = render(<BrandMark size={size} />);
    expect(container.children).toHaveLength(1);
    const svg = container.firstElementChild!;
    expect(svg.tagName).toBe('svg');
    expect(svg.getAttribute('class')).toBe('brand-icon');
    expect(svg.getAttribute('width')).toBe(expected);
    expect(svg.getAttribute('height')).toBe(expected);
    expect(svg.getAttribute('viewBox')).toBe('0 0 512 512');
    expect(svg.getAttribute('aria-hidden')).toBe('true');
    expect(svg.getAttribute('focusable')).toBe('false');
  });

  it('draws the same shapes as the page icon', () => {
    const shapes = (svg: Element) =>
      [...svg.querySelectorAll('rect')].map((rect) => ({
        x: Number(rect.getAttribute('x') ?? 0),
        y: Number(rect.getAttribute('y') ?? 0),
        width: Number(rect.getAttribute('width')),
        height: Number(rect.getAttribute('height')),
        rx: Number(rect.getAttribute('rx')),
        fill: rect.getAttribute('fill') ?? rect.parentElement!.getAttribute('fill'),
      }));
    const pageIcon = new DOMParser().parseFromString(
      pageIconSource,
      'image/svg+xml',
    ).documentElement;
    const { container } = render(<BrandMark />);
    const drawn = shapes(container.querySelector('svg')!);
    expect(drawn).toEqual(shapes(pageIcon));
    expect(drawn.map(({ height }) => height)).toEqual([512, 224, 125, 287]);
  });
});
