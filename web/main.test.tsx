import { fireEvent } from '@testing-library/react';
import { StrictMode, type ReactElement } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';

// The renderer's root only records what it is asked to render, and the theme the
// document has at that moment, so each start-up step is seen in its own result.
const renders = vi.hoisted(
  () => [] as { container: Element; node: ReactElement; theme?: string }[],
);
vi.mock('react-dom/client', () => ({
  createRoot: (container: Element) => ({
    render: (node: ReactElement) =>
      renders.push({ container, node, theme: document.documentElement.dataset.theme }),
  }),
}));

// App itself is tested on its own; here it only has to be the thing rendered.
const App = vi.hoisted(() => () => null);
vi.mock('./state/App', () => ({ App }));

const root = document.documentElement;

async function startUp() {
  vi.resetModules();
  renders.length = 0;
  await import('./main');
}

beforeEach(() => {
  vi.restoreAllMocks();
  document.body.innerHTML = '<div id="root"></div>';
  root.removeAttribute('data-theme');
  root.removeAttribute('data-focus-modality');
  localStorage.clear();
});

describe('start-up', () => {
  it.each([
    [null, 'dark'],
    ['light', 'light'],
    ['Light', 'dark'],
    ['dark', 'dark'],
  ])(
    'with %j stored, renders App in strict mode onto #root with the %s theme set',
    async (stored, theme) => {
      if (stored !== null) localStorage.setItem('orvalune-theme', stored);
      await startUp();
      expect(renders).toHaveLength(1);
      const [{ container, node, theme: themeAtRender }] = renders;
      expect(container).toBe(document.getElementById('root'));
      expect(themeAtRender).toBe(theme);
      expect(node.type).toBe(StrictMode);
      expect((node.props as { children: ReactElement }).children.type).toBe(App);
    },
  );

  it('starts dark when storage is switched off', async () => {
    vi.spyOn(window, 'localStorage', 'get').mockImplementation(() => {
      throw new DOMException('refused', 'SecurityError');
    });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await startUp();
    expect(renders[0].theme).toBe('dark');
  });

  it('follows the last kind of input, before the pressed element hears of it', async () => {
    await startUp();
    expect(root.dataset.focusModality).toBe('pointer');

    const button = document.createElement('button');
    document.body.append(button);
    const seenByButton: (string | undefined)[] = [];
    for (const type of ['keydown', 'pointerdown']) {
      button.addEventListener(type, (event) => {
        seenByButton.push(root.dataset.focusModality);
        event.stopPropagation();
      });
    }
    fireEvent.keyDown(button, { key: 'Tab' });
    expect(root.dataset.focusModality).toBe('keyboard');
    fireEvent.pointerDown(button);
    expect(root.dataset.focusModality).toBe('pointer');
    fireEvent.keyDown(document.body, { key: 'Enter' });
    expect(root.dataset.focusModality).toBe('keyboard');
    expect(seenByButton).toEqual(['keyboard', 'pointer']);
  });
});
