import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DEMO_PROJECTS, type Project } from '../model';
import { ProjectView, type ProjectViewProps } from './ProjectView';

afterEach(cleanup);

const [produto, design] = DEMO_PROJECTS;

function renderView(project: Project) {
  const props: ProjectViewProps = {
    project,
    onHome: vi.fn(),
    onOpenTask: vi.fn(),
    onToggleTask: vi.fn(),
    onAddTask: vi.fn(),
    onStar: vi.fn(),
  };
  const utils = render(<ProjectView {...props} />);
  const rerender = (next: Project) => utils.rerender(<ProjectView {...props} project={next} />);
  return { props, container: utils.container, rerender };
}

function tabs() {
  return screen.getAllByRole('tab').map((tab) => ({
    label: tab.getAttribute('aria-label'),
    selected: tab.getAttribute('aria-selected'),
    class: tab.getAttribute('class'),
  }));
}

function columnClasses(container: HTMLElement) {
  return [...container.querySelectorAll('.board-scroll > section')].map((section) => section.className);
}

function column(name: string) {
  return screen.getByRole('button', { name: new RegExp(`^${name}`) }).closest('section')!;
}

describe('ProjectView', () => {
  it('renders the header and the content straight into its parent', () => {
    const { container } = renderView(produto);
    expect([...container.children].map((child) => `${child.tagName} ${child.className}`)).toEqual([
      'HEADER board-header',
      'DIV board-content',
    ]);
    for (const button of container.querySelectorAll('button')) expect(button.getAttribute('type')).toBe('button');
  });

  it('heads the board with the project, its sprint and period, and the actions', () => {
    const { container } = renderView(produto);
    const header = container.querySelector('header.board-header')!;
    expect([...header.children].map((child) => child.className)).toEqual([
      'board-heading',
      'header-center',
      'header-actions',
    ]);

    const heading = header.querySelector<HTMLElement>('.board-heading')!;
    expect([...heading.children].map((child) => child.tagName)).toEqual(['BUTTON', 'SPAN', 'H1', 'BUTTON']);
    const back = within(heading).getByRole('button', { name: 'Voltar' });
    expect(back.className).toBe('icon');
    expect(back.innerHTML).toContain('glyph-arrow-left');
    const mark = heading.querySelector('span.project-mark')!;
    expect(mark.getAttribute('aria-hidden')).toBe('true');
    expect(mark.firstElementChild!.getAttribute('class')).toBe('glyph glyph-layers');
    expect(heading.querySelector('h1')!.textContent).toBe('Produto');

    const chip = header.querySelector('.header-center > span.sprint-chip')!;
    expect(chip.firstElementChild!.getAttribute('class')).toBe('glyph glyph-play');
    expect(chip.textContent).toBe(' Sprint 04');
    // Space, en dash, space between the two dates.
    expect(header.querySelector('.header-center > span.header-period')!.textContent).toBe('10 nov – 23 nov');

    const actions = header.querySelector('.header-actions')!;
    expect([...actions.children].map((button) => [button.className, button.getAttribute('aria-label')])).toEqual([
      ['primary small', null],
      ['icon', 'Alertas'],
      ['icon', 'Configurações'],
      ['icon', 'Mais opções'],
    ]);
    expect(actions.firstElementChild!.textContent).toBe(' Nova tarefa');
  });

  it.each([
    { project: produto, className: 'icon project-star starred', label: 'Remover dos favoritos', pressed: 'true' },
    { project: design, className: 'icon project-star', label: 'Adicionar aos favoritos', pressed: 'false' },
  ])('shows the star of $project.title as "$label"', async ({ project, className, label, pressed }) => {
    const { props } = renderView(project);
    const star = screen.getByRole('button', { name: label });
    expect(star.className).toBe(className);
    expect(star.getAttribute('aria-pressed')).toBe(pressed);
    expect(star.firstElementChild!.getAttribute('class')).toBe('glyph glyph-star');
    await userEvent.click(star);
    expect(props.onStar).toHaveBeenCalledOnce();
  });

  it('sends the header presses out, and the inert buttons nowhere', async () => {
    const { props } = renderView(design);
    const user = userEvent.setup();
    for (const name of ['Alertas', 'Configurações', 'Mais opções']) {
      await user.click(screen.getByRole('button', { name }));
    }
    await user.click(screen.getByRole('button', { name: 'Nova tarefa' }));
    await user.click(screen.getByRole('button', { name: 'Voltar' }));

    // New tasks from the header go into the first column, the backlog.
    expect(props.onAddTask).toHaveBeenCalledExactlyOnceWith('design-backlog');
    expect(props.onHome).toHaveBeenCalledOnce();
    expect(props.onOpenTask).not.toHaveBeenCalled();
    expect(props.onToggleTask).not.toHaveBeenCalled();
    expect(props.onStar).not.toHaveBeenCalled();
  });

  it('adds the column id to what its columns report', async () => {
    const { props } = renderView(produto);
    const user = userEvent.setup();
    const [p6] = produto.columns[1].cards;
    const card = screen.getByRole('button', { name: p6.title });

    await user.click(card);
    expect(props.onOpenTask).toHaveBeenCalledExactlyOnceWith('produto-sprint', p6);

    await user.click(within(card).getByRole('button', { name: 'Concluir tarefa' }));
    expect(props.onToggleTask).toHaveBeenCalledExactlyOnceWith('produto-sprint', p6);

    await user.click(within(column('Review')).getByRole('button', { name: 'Adicionar' }));
    expect(props.onAddTask).toHaveBeenCalledExactlyOnceWith('produto-review');
  });

  it('starts on the board and switches views from the tab bar after the view', async () => {
    const { container, props } = renderView(produto);
    const user = userEvent.setup();
    const content = container.querySelector('.board-content')!;
    const tablist = screen.getByRole('tablist', { name: 'Visões do projeto' });
    expect(content.lastElementChild).toBe(tablist);
    expect(tablist.className).toBe('board-tabs');
    expect([...tablist.querySelectorAll('svg')].map((svg) => svg.getAttribute('class'))).toEqual([
      'glyph glyph-route',
      'glyph glyph-columns3',
      'glyph glyph-calendar-days',
    ]);

    const expectTab = (current: string) =>
      expect(tabs()).toEqual(
        ['Roadmap', 'Quadro', 'Calendário'].map((label) => ({
          label,
          selected: label === current ? 'true' : 'false',
          class: label === current ? 'active' : '',
        })),
      );
    const shownView = () => content.firstElementChild!.className;

    expectTab('Quadro');
    expect(shownView()).toBe('board-scroll');
    expect(columnClasses(container)).toHaveLength(4);

    await user.click(screen.getByRole('tab', { name: 'Roadmap' }));
    expectTab('Roadmap');
    expect(shownView()).toBe('view-panel roadmap-view');
    expect(content.querySelector('.board-scroll')).toBeNull();
    // The roadmap reaches the editor through the view's own callback, column id included.
    await user.click(content.querySelector('.roadmap-view .calendar-event')!);
    expect(props.onOpenTask).toHaveBeenCalledExactlyOnceWith('produto-backlog', produto.columns[0].cards[2]);

    await user.click(screen.getByRole('tab', { name: 'Calendário' }));
    expectTab('Calendário');
    expect(shownView()).toMatch(/calendar-view/);

    // Pressing the current tab changes nothing.
    await user.click(screen.getByRole('tab', { name: 'Calendário' }));
    expectTab('Calendário');

    await user.click(screen.getByRole('tab', { name: 'Quadro' }));
    expectTab('Quadro');
    expect(shownView()).toBe('board-scroll');
  });

  it('keeps collapsed columns across tab switches and data changes', async () => {
    const { container, rerender } = renderView(produto);
    const user = userEvent.setup();

    await user.click(within(column('Sprint 04')).getByRole('button', { expanded: true }));
    await user.click(within(column('Done')).getByRole('button', { expanded: true }));
    expect(columnClasses(container)).toEqual(['column', 'column collapsed', 'column', 'column collapsed']);

    await user.click(screen.getByRole('tab', { name: 'Calendário' }));
    await user.click(screen.getByRole('tab', { name: 'Quadro' }));
    expect(columnClasses(container)).toEqual(['column', 'column collapsed', 'column', 'column collapsed']);

    // A new project record (a card completed elsewhere) re-renders in place.
    const [backlog, ...rest] = produto.columns;
    const changed = {
      ...produto,
      columns: [{ ...backlog, cards: backlog.cards.map((task, i) => (i === 0 ? { ...task, done: true } : task)) }, ...rest],
    };
    rerender(changed);
    expect(columnClasses(container)).toEqual(['column', 'column collapsed', 'column', 'column collapsed']);
    expect(screen.getByRole('button', { name: backlog.cards[0].title }).className).toBe('card done');

    // Expanding from the collapsed tab takes the column out of the list.
    await user.click(screen.getByRole('button', { name: '3 cartões' }));
    expect(columnClasses(container)).toEqual(['column', 'column', 'column', 'column collapsed']);
    expect(within(column('Sprint 04')).getByRole('button', { name: /^Sprint 04/ }).getAttribute('aria-expanded')).toBe(
      'true',
    );
  });
});
