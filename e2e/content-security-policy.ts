import { existsSync, readFileSync } from 'node:fs';
import { resolve } from 'node:path';

// The policy as the product configures it (host/src/config.cpp), which the build writes to
// build/content-security-policy.txt: the tests check what the policy is for against it,
// not against a copy of its text, so a product that changes its policy changes one place.

const written = resolve(import.meta.dirname, '../build/content-security-policy.txt');

/** The configured policy, as written in host/src/config.cpp. */
export function configuredPolicy(): string {
  if (!existsSync(written)) throw new Error(`${written} is missing: build first (make build)`);
  return readFileSync(written, 'utf8').trim();
}

/** A policy's directives, each name with its sources in order; the first of a name counts, as in a browser. */
export function directives(policy: string): Map<string, string[]> {
  const byName = new Map<string, string[]>();
  for (const directive of policy.split(';')) {
    const [name, ...sources] = directive.trim().split(/\s+/);
    if (name && !byName.has(name.toLowerCase())) byName.set(name.toLowerCase(), sources);
  }
  return byName;
}

/**
 * What differs between a policy header the program sent and the configured policy with the
 * served script's digest (base64 SHA-256) added to script-src: empty when it is that.
 */
export function differencesFromConfigured(sent: string, scriptDigest: string): string[] {
  const got = directives(sent);
  const configured = directives(configuredPolicy());
  const problems: string[] = [];
  const scriptSrc = got.get('script-src') ?? [];
  if (!scriptSrc.includes(`'sha256-${scriptDigest}'`)) {
    problems.push(`script-src lacks the script's digest: ${scriptSrc.join(' ')}`);
  }
  for (const source of configured.get('script-src') ?? ["'self'"]) {
    if (!scriptSrc.includes(source)) problems.push(`script-src lacks ${source}`);
  }
  for (const name of new Set([...configured.keys(), ...got.keys()])) {
    if (name === 'script-src') continue;
    const want = configured.get(name)?.join(' ');
    const have = got.get(name)?.join(' ');
    if (want !== have)
      problems.push(`${name}: sent ${have ?? 'nothing'}, configured ${want ?? 'nothing'}`);
  }
  return problems;
}
