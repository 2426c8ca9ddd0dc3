import { afterEach, expect, it } from 'vitest';
import { mountApp } from './mount';

afterEach(() => {
  document.body.innerHTML = '';
});

it('commits the first screen before it returns, before any task of its own', () => {
  document.body.innerHTML = '<div id="root"></div>';
  // A render left to the renderer's scheduler would still be waiting for its task here.
  mountApp(() => <p>primeira tela</p>);
  expect(document.getElementById('root')!.innerHTML).toBe('<p>primeira tela</p>');
});
