import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { hostCommands, hostErrorCodes, hostEvents } from './commands.ts';

// The host's own list, from the build (make build writes it); ORVALUNE_DESCRIBE_COMMANDS
// names another build's.
const tool = process.env.ORVALUNE_DESCRIBE_COMMANDS ?? 'build/host/orvalune-describe-commands';

interface Described {
  errors: string[];
  commands: {
    name: string;
    arguments: { name: string; type: string }[];
    result: { name: string; type: string }[];
    nullable: boolean;
  }[];
  events: { name: string; value: { name: string; type: string }[] }[];
}

describe('the page’s declarations of the host’s commands', () => {
  it('agree with the host’s list: names, fields, types, null results, events and error codes', () => {
    expect(existsSync(tool), `${tool} is missing: build the host first (make build)`).toBe(true);
    const host = JSON.parse(execFileSync(tool, { encoding: 'utf8' })) as Described;
    const fields = (list: { name: string; type: string }[]) =>
      Object.fromEntries(list.map((field) => [field.name, field.type]));
    const declared = Object.fromEntries(
      host.commands.map((command) => [
        command.name,
        {
          arguments: fields(command.arguments),
          result: fields(command.result),
          nullable: command.nullable,
        },
      ]),
    );
    expect(hostCommands).toEqual(declared);
    expect(hostEvents).toEqual(
      Object.fromEntries(host.events.map((event) => [event.name, { value: fields(event.value) }])),
    );
    expect([...hostErrorCodes]).toEqual(host.errors);
  });
});
