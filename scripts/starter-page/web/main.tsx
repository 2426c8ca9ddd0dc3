import { StrictMode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import './styles.css';
import { App } from './App';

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
