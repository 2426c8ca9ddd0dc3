import './styles/index.css';
import { mountApp } from './mount';
import { App } from './state/App';
import { readStoredTheme } from './state/preferences';

const root = document.documentElement;

// Focus rings are for keyboard users: the style sheet hides them after a pointer press.
// Capture phase, so the mode is set before any handler of the pressed element runs.
root.dataset.focusModality = 'pointer';
window.addEventListener(
  'pointerdown',
  () => {
    root.dataset.focusModality = 'pointer';
  },
  true,
);
window.addEventListener(
  'keydown',
  () => {
    root.dataset.focusModality = 'keyboard';
  },
  true,
);

// Before the first render, so the very first paint already has the stored theme.
root.dataset.theme = readStoredTheme();

mountApp(App);
