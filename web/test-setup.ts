import { cleanup } from '@testing-library/react';
import { afterEach } from 'vitest';

// jsdom knows the dialog element but none of its modal behaviour. This stands in
// for the part the components rely on: showModal() opens the dialog and moves the
// focus into it as a browser does (the first element carrying the autofocus
// attribute, else the first control), and close() closes it.
if (!HTMLDialogElement.prototype.showModal) {
  HTMLDialogElement.prototype.showModal = function showModal(this: HTMLDialogElement) {
    this.open = true;
    const target =
      this.querySelector<HTMLElement>('[autofocus]') ??
      this.querySelector<HTMLElement>('button, input, select, textarea, [tabindex]');
    target?.focus();
  };
  HTMLDialogElement.prototype.close = function close(this: HTMLDialogElement) {
    if (!this.open) return;
    this.open = false;
    this.dispatchEvent(new Event('close'));
  };
}

// Vitest runs without globals, so Testing Library cannot register its own
// clean-up after each test.
afterEach(cleanup);
