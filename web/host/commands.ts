// What the page may ask the host, and what the host may tell it unasked, written once: the
// types below are derived from these tables, and a test compares them with the host's own
// built-in commands and events (commands.test.ts), so the two cannot drift apart. A product
// adds its own here and in its C++ lists together.

type FieldType = 'string' | 'integer' | 'boolean' | 'string[]';

interface CommandShape {
  readonly arguments: Readonly<Record<string, FieldType>>;
  readonly result: Readonly<Record<string, FieldType>>;
  readonly nullable: boolean;
}

export const hostCommands = {
  'app.info': {
    arguments: {},
    result: { name: 'string', version: 'string', identifier: 'string' },
    nullable: false,
  },
  'file.saveAs': {
    arguments: { suggestedName: 'string', text: 'string' },
    result: { name: 'string' },
    nullable: true,
  },
  'file.open': {
    arguments: { filters: 'string[]' },
    result: { name: 'string', text: 'string' },
    nullable: true,
  },
} as const satisfies Record<string, CommandShape>;

interface EventShape {
  readonly value: Readonly<Record<string, FieldType>>;
}

// Each sent only when the product's C++ list names it. app.secondLaunch: the program was
// started again and brought this window forward; it says nothing of that launch.
export const hostEvents = {
  'app.secondLaunch': { value: {} },
} as const satisfies Record<string, EventShape>;

// The host's closed list of error codes, and the two the page's client adds: no host to
// answer, and no answer in time.
export const hostErrorCodes = [
  'bad_request',
  'unknown_command',
  'bad_arguments',
  'too_large',
  'busy',
  'not_text',
  'cancelled',
  'failed',
] as const;
export type HostErrorCode = (typeof hostErrorCodes)[number] | 'unavailable' | 'timeout';

type ValueOf<T extends FieldType> = T extends 'string'
  ? string
  : T extends 'integer'
    ? number
    : T extends 'boolean'
      ? boolean
      : readonly string[];
type Fields<T extends Readonly<Record<string, FieldType>>> = { [K in keyof T]: ValueOf<T[K]> };

export type HostCommandName = keyof typeof hostCommands;
export type HostArguments<N extends HostCommandName> = Fields<
  (typeof hostCommands)[N]['arguments']
>;
export type HostResult<N extends HostCommandName> =
  (typeof hostCommands)[N]['nullable'] extends true
    ? Fields<(typeof hostCommands)[N]['result']> | null
    : Fields<(typeof hostCommands)[N]['result']>;

export type HostEventName = keyof typeof hostEvents;
export type HostEventValue<N extends HostEventName> = Fields<(typeof hostEvents)[N]['value']>;
