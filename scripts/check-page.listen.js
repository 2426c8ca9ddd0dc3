// Installed by scripts/check-page before the page's own scripts, at document start, so it
// hears the page's module from its first line: records every exception nobody caught,
// promise rejected without a handler, refusal by the page's policy, element whose
// resource failed to load, WebAssembly module the policy refused, and console error, for
// check-page.probe.js to read.
(() => {
  const caught = [];
  Object.defineProperty(window, 'pageCheckCaught', { value: caught });
  const text = (value) =>
    (value instanceof Error ? `${value.name}: ${value.message}` : String(value)).trim();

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
  // The engine raises no policy violation for WebAssembly, only an error the page may well
  // catch and show as its own: a refused compilation is told here, caught or not.
  const refusedModule = (error) => {
    if (
      error instanceof WebAssembly.CompileError &&
      /Refused to create a WebAssembly/.test(error.message)
    ) {
      caught.push(`refused by the policy (script-src): WebAssembly: ${text(error)}`);
    }
  };
  for (const name of ['compile', 'compileStreaming', 'instantiate', 'instantiateStreaming']) {
    const original = WebAssembly[name];
    if (typeof original !== 'function') continue;
    WebAssembly[name] = function (...args) {
      return original.apply(this, args).catch((error) => {
        refusedModule(error);
        throw error;
      });
    };
  }
  const Module = WebAssembly.Module;
  WebAssembly.Module = new Proxy(Module, {
    construct(target, args, newTarget) {
      try {
        return Reflect.construct(target, args, newTarget);
      } catch (error) {
        refusedModule(error);
        throw error;
      }
    },
  });
  const consoleError = console.error;
  console.error = (...values) => {
    caught.push(`console error: ${values.map(text).join(' ')}`);
    consoleError.apply(console, values);
  };
})();
