// The page's side of the door to the host. `invoke` sends one call and settles with its
// answer; `onHostEvent` hears what the host sends on its own. Where no host answers (a
// browser, orvalune-serve) every call fails at once with `unavailable`, so the page can offer
// something else instead of waiting.

import {
  hostErrorCodes,
  type HostArguments,
  type HostCommandName,
  type HostErrorCode,
  type HostEventName,
  type HostEventValue,
  type HostResult,
} from './commands.ts';

export class HostError extends Error {
  readonly code: HostErrorCode;
  constructor(code: HostErrorCode, message: string) {
    super(message);
    this.name = 'HostError';
    this.code = code;
  }
}

// How messages travel, one engine each. `send` may settle with the answer itself (WebKitGTK's
// reply); answers may also arrive as messages (WebView2), as may events.
export interface HostTransport {
  send(text: string): Promise<unknown> | void;
  listen(receive: (message: unknown) => void): void;
}

interface InvokeOptions {
  // Milliseconds before the call fails with `timeout`; none by default, since a dialog waits
  // for the user as long as the user takes.
  timeout?: number;
}

// The script message handler's name on WebKitGTK, which the host registers.
export const handlerName = 'host';
// What the host calls, with the event's JSON text as its argument, on WebKitGTK.
export const eventReceiverName = '__hostEvent';

interface Pending {
  settle(answer: Answer): void;
}

interface Answer {
  id: number;
  ok: boolean;
  value?: unknown;
  error?: { code?: unknown; message?: unknown };
}

function parsed(message: unknown): unknown {
  if (typeof message !== 'string') return message;
  try {
    return JSON.parse(message);
  } catch {
    return undefined;
  }
}

function isAnswer(message: unknown): message is Answer {
  return (
    typeof message === 'object' &&
    message !== null &&
    typeof (message as Answer).id === 'number' &&
    typeof (message as Answer).ok === 'boolean'
  );
}

function isEvent(message: unknown): message is { event: string; value: unknown } {
  return (
    typeof message === 'object' &&
    message !== null &&
    typeof (message as { event?: unknown }).event === 'string'
  );
}

const knownCodes: ReadonlySet<string> = new Set(hostErrorCodes);

export interface HostClient {
  readonly available: boolean;
  invoke<N extends HostCommandName>(
    name: N,
    args: HostArguments<N>,
    options?: InvokeOptions,
  ): Promise<HostResult<N>>;
  onHostEvent(name: string, callback: (value: unknown) => void): () => void;
}

export function createHostClient(transport: HostTransport | null): HostClient {
  const pending = new Map<number, Pending>();
  const listeners = new Map<string, Set<(value: unknown) => void>>();
  let nextId = 1;

  const receive = (message: unknown) => {
    const value = parsed(message);
    if (isEvent(value)) {
      for (const callback of listeners.get(value.event) ?? []) callback(value.value);
      return;
    }
    // An answer to no call of this page (one that timed out, or of a page before a reload)
    // is dropped.
    if (isAnswer(value)) pending.get(value.id)?.settle(value);
  };
  transport?.listen(receive);

  return {
    available: transport !== null,
    invoke(name, args, options = {}) {
      if (!transport) {
        return Promise.reject(new HostError('unavailable', 'no host answers this page'));
      }
      const id = nextId++;
      return new Promise((resolve, reject) => {
        let timer: ReturnType<typeof setTimeout> | undefined;
        const done = () => {
          pending.delete(id);
          if (timer !== undefined) clearTimeout(timer);
        };
        pending.set(id, {
          settle(answer) {
            done();
            if (answer.ok) {
              resolve(answer.value as HostResult<typeof name>);
              return;
            }
            const code = String(answer.error?.code);
            const message = String(answer.error?.message ?? '');
            reject(
              new HostError(knownCodes.has(code) ? (code as HostErrorCode) : 'failed', message),
            );
          },
        });
        if (options.timeout !== undefined) {
          timer = setTimeout(() => {
            done();
            reject(new HostError('timeout', `no answer to ${name} in ${options.timeout} ms`));
          }, options.timeout);
        }
        // The client's own key order, which the host reads an id from when it refuses a
        // message unread (too large).
        const text = JSON.stringify({ v: 1, id, cmd: name, args });
        let sent: Promise<unknown> | void;
        try {
          sent = transport.send(text);
        } catch {
          done();
          reject(new HostError('unavailable', 'the host took no message'));
          return;
        }
        sent?.then(receive, () => {
          // A reply promise that fails: the engine dropped the message (the page is going).
          pending.get(id)?.settle({ id, ok: false, error: { code: 'cancelled', message: '' } });
        });
      });
    },
    onHostEvent(name, callback) {
      let set = listeners.get(name);
      if (!set) listeners.set(name, (set = new Set()));
      set.add(callback);
      return () => set.delete(callback);
    },
  };
}

interface EngineWindow {
  webkit?: { messageHandlers?: Record<string, { postMessage(text: string): Promise<unknown> }> };
  chrome?: {
    webview?: {
      postMessage(message: string): void;
      addEventListener(type: 'message', listener: (event: { data: unknown }) => void): void;
    };
  };
  [eventReceiverName]?: (text: string) => void;
}

// The engine's own channel, when the host opened one: WebKitGTK's script message handler
// (registered only when the product lists commands) or WebView2's web messages (enabled
// only then).
export function engineTransport(
  view: EngineWindow = window as unknown as EngineWindow,
): HostTransport | null {
  const handler = view.webkit?.messageHandlers?.[handlerName];
  if (handler) {
    return {
      send: (text) => handler.postMessage(text),
      listen(receive) {
        view[eventReceiverName] = receive;
      },
    };
  }
  const webview = view.chrome?.webview;
  if (webview) {
    return {
      send: (text) => webview.postMessage(text),
      listen(receive) {
        webview.addEventListener('message', (event) => receive(event.data));
      },
    };
  }
  return null;
}

let shared: HostClient | undefined;

// The page's one client, over the engine's channel (or none, in a browser).
export function hostClient(): HostClient {
  shared ??= createHostClient(engineTransport());
  return shared;
}
const client = hostClient;

export function hostAvailable(): boolean {
  return client().available;
}

export function invoke<N extends HostCommandName>(
  name: N,
  args: HostArguments<N>,
  options?: InvokeOptions,
): Promise<HostResult<N>> {
  return client().invoke(name, args, options);
}

// Typed by the page's declarations of the host's events (commands.ts).
export function onHostEvent<N extends HostEventName>(
  name: N,
  callback: (value: HostEventValue<N>) => void,
): () => void {
  return client().onHostEvent(name, (value) => callback(value as HostEventValue<N>));
}
