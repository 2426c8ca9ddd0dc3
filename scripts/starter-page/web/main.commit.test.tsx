import { afterEach, expect, it, vi } from 'vitest';

// The real renderer, with App reduced to one line of text: what matters is when it lands.
vi.mock('./App', () => ({ App: () => <p>primeira tela</p> }));

afterEach(() => {
  document.body.innerHTML = '';
});

it('commits the first screen while the module is evaluated, before any task of its own', async () => {
  document.body.innerHTML = '<div id="root"></div>';
  // Nothing may run between the module's evaluation and this check but microtasks:
  // a render left to the renderer's scheduler would still be waiting for its task.
  await import('./main');
  expect(document.getElementById('root')!.innerHTML).toBe('<p>primeira tela</p>');
});
