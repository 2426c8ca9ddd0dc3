import { StrictMode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import './styles/index.css';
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

// Rendered and committed before the module's evaluation ends, not in a task of the
// renderer's scheduler: the web view then lays out and paints the first screen at its
// next frame, with no turn of the event loop spent on the still empty page between.
const appRoot = createRoot(document.getElementById('root')!);
flushSync(() =>
  appRoot.render(
    <StrictMode>
      <App />
    </StrictMode>,
  ),
);
