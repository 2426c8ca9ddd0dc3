// Tries, one after the other, everything the page's policy must refuse, then uses the page.
// Run as the body of an async function with two things defined before it: `otherOrigin`, a
// server that answers everything (other_origin.mjs), and `stillWorks`, an async function
// that uses the page as a user would and returns what went wrong or null. Run by
// policy_test.sh in the WebKitGTK window on the host's test page and by e2e/policy.spec.ts
// in Chromium on the board, so both engines face the same attempts.
//
// Returns the list of what is wrong: an attempt refused by another directive than its own
// or by none, anything that ran although it was refused, a page that stopped working.

const breach = (what) => `(window.policyBreaches ??= []).push(${JSON.stringify(what)});`;
const pause = (ms) => new Promise((done) => setTimeout(done, ms));
// Generous limits: the machines that run these tests can be very busy.
async function until(condition, ms = 10000) {
  for (const start = Date.now(); !condition(); await pause(20)) {
    if (Date.now() - start > ms) return condition();
  }
  return true;
}

window.policyBreaches = [];
let violations = [];
document.addEventListener('securitypolicyviolation', (event) => {
  violations.push(event.violatedDirective.split(' ')[0]);
});

// [attempt, the directive that must refuse it, how]. Each would add its name to
// policyBreaches, or reach the other origin, if it were let through.
const attempts = [
  [
    'inline script',
    'script-src-elem',
    async () => {
      const script = document.createElement('script');
      script.textContent = breach('inline script');
      document.head.append(script);
      script.remove();
    },
  ],
  [
    'inline event handler',
    'script-src-attr',
    async () => {
      const button = document.createElement('button');
      button.setAttribute('onclick', breach('inline event handler'));
      document.body.append(button);
      button.click();
      button.remove();
    },
  ],
  [
    'eval',
    'script-src',
    async () => {
      try {
        eval(breach('eval'));
      } catch (error) {
        if (!(error instanceof EvalError)) throw error;
      }
    },
  ],
  [
    'script from another origin',
    'script-src-elem',
    () =>
      new Promise((done) => {
        const script = document.createElement('script');
        script.src = `${otherOrigin}/breach.js`;
        script.onload = script.onerror = () => done(script.remove());
        document.head.append(script);
      }),
  ],
  [
    'fetch to another origin',
    'connect-src',
    async () => {
      const answer = await fetch(`${otherOrigin}/data`).catch(() => null);
      if (answer) window.policyBreaches.push('fetch to another origin');
    },
  ],
  [
    'object element',
    'object-src',
    async () => {
      // An object fires neither load nor error when it is refused: wait for the verdict.
      const object = document.createElement('object');
      object.type = 'text/html';
      object.data = `${otherOrigin}/object.html`;
      document.body.append(object);
      await until(() => violations.length > 0, 5000);
      object.remove();
    },
  ],
];

const problems = [];
for (const [attempt, directive, run] of attempts) {
  violations = [];
  await run();
  // Violation events are queued as tasks of their own.
  await until(() => violations.length > 0, 5000);
  await pause(50);
  const refusedBy = [...new Set(violations)];
  if (refusedBy.length !== 1 || refusedBy[0] !== directive) {
    problems.push(`${attempt}: refused by ${JSON.stringify(refusedBy)}, expected ["${directive}"]`);
  }
}
for (const what of window.policyBreaches) problems.push(`${what} ran`);

// The page goes on working under the same policy.
const stillWorksProblem = await stillWorks(until);
if (stillWorksProblem) problems.push(`after the attempts: ${stillWorksProblem}`);

return problems;
