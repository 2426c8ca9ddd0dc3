// Run by serving_test.sh in the probe host as the body of an async function, on the host's
// test page (fixture-web/) opened at a path it does not hold, with `configuredPolicy`
// defined before it: the policy as host/src/config.cpp configures it. Returns the list of
// what is wrong.
const problems = [];
const expect = (what, actual, wanted) => {
  if (actual !== wanted) {
    problems.push(`${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(wanted)}`);
  }
};

expect('address', location.href, 'orvalune://localhost/projects/42');
expect('document title', document.title, 'Host test page');
expect('root element present', document.getElementById('root') !== null, true);
expect('document type', document.contentType, 'text/html');

const answer = await fetch(location.href);
expect('status', answer.status, 200);
expect('Content-Type', answer.headers.get('content-type'), 'text/html');
expect(
  'Access-Control-Allow-Origin',
  answer.headers.get('access-control-allow-origin'),
  'orvalune://localhost',
);
// The configured policy, with one digest added to script-src: the script's.
const directives = (text) =>
  new Map(
    text
      .split(';')
      .map((directive) => directive.trim().split(/\s+/))
      .filter(([name]) => name)
      .map(([name, ...sources]) => [name, sources]),
  );
const sent = directives(answer.headers.get('content-security-policy') ?? '');
const configured = directives(configuredPolicy);
const scriptSources = sent.get('script-src') ?? [];
const digests = scriptSources.filter((source) => /^'sha256-[A-Za-z0-9+/]{43}='$/.test(source));
expect(`digests in script-src ${scriptSources.join(' ')}`, digests.length, 1);
for (const source of configured.get('script-src') ?? []) {
  expect(`script-src has ${source}`, scriptSources.includes(source), true);
}
for (const name of new Set([...configured.keys(), ...sent.keys()])) {
  if (name === 'script-src') continue;
  expect(name, sent.get(name)?.join(' '), configured.get(name)?.join(' '));
}

// The engine applies the policy it was sent: an inline script must not run.
window.inlineScriptRan = false;
const inline = document.createElement('script');
inline.textContent = 'window.inlineScriptRan = true;';
document.head.append(inline);
expect('inline script ran', window.inlineScriptRan, false);

// The files the entry document links to reach the page with their own types.
const linked = [
  ['script[type="module"]', 'src', 'text/javascript'],
  ['link[rel="stylesheet"]', 'href', 'text/css'],
  ['link[rel="icon"]', 'href', 'image/svg+xml'],
];
for (const [selector, attribute, type] of linked) {
  const link = document.querySelector(selector)?.getAttribute(attribute);
  if (!link) {
    problems.push(`the entry document has no ${selector}`);
    continue;
  }
  const file = await fetch(new URL(link, 'orvalune://localhost/'));
  expect(`${link}: status`, file.status, 200);
  expect(`${link}: Content-Type`, file.headers.get('content-type'), type);
}
return problems;
