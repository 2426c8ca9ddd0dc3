import { StrictMode, type ComponentType } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';

/**
 * Renders `App` in strict mode into the element with id "root" and commits it before
 * returning, not in a task of the renderer's scheduler: the web view then lays out and
 * paints the first screen at its next frame, with no turn of the event loop spent on the
 * still empty page between. Kept by scripts/remove-demo, for the starter page's entry too.
 */
export function mountApp(App: ComponentType): void {
  const appRoot = createRoot(document.getElementById('root')!);
  flushSync(() =>
    appRoot.render(
      <StrictMode>
        <App />
      </StrictMode>,
    ),
  );
}
