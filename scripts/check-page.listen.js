// Installed by scripts/check-page before the page's own scripts, at document start, so it
// hears the page's module from its first line: records every exception nobody caught,
// promise rejected without a handler, refusal by the page's policy, element whose
// resource failed to load and console error, for check-page.probe.js to read.
(() => {
  const caught = [];
  Object.defineProperty(window, 'pageCheckCaught', { value: caught });
  const text = (value) =>
    value instanceof Error ? `${value.name}: ${value.message}` : String(value);

  // Capture phase: an image's, a style sheet's or a script's error does not bubble.
  window.addEventListener(
    'error',
    (event) => {
      const element = event.target;
      if (element instanceof Element) {
        const address = element.currentSrc || element.src || element.href || '';
        caught.push(`failed to load: <${element.localName}> ${address}`);
      } else {
        const where = event.filename ? ` (${event.filename}:${event.lineno})` : '';
        caught.push(`uncaught exception: ${text(event.error ?? event.message)}${where}`);
      }
    },
    true,
  );
  window.addEventListener('unhandledrejection', (event) => {
    caught.push(`unhandled rejection: ${text(event.reason)}`);
  });
  document.addEventListener('securitypolicyviolation', (event) => {
    const what = event.blockedURI || 'inline';
    caught.push(`refused by the policy (${event.violatedDirective}): ${what}`);
  });
  const consoleError = console.error;
  console.error = (...values) => {
    caught.push(`console error: ${values.map(text).join(' ')}`);
    consoleError.apply(console, values);
  };
})();
