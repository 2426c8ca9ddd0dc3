import { afterEach, describe, expect, it, vi } from 'vitest';
import { createHostClient, engineTransport, HostError, type HostTransport } from './client.ts';

// A host that answers when the test says so, and keeps what the page sent.
function fakeHost() {
  const sent: { v: number; id: number; cmd: string; args: unknown }[] = [];
  let receive: (message: unknown) => void = () => {};
  const transport: HostTransport = {
    send(text) {
      sent.push(JSON.parse(text));
    },
    listen(callback) {
      receive = callback;
    },
  };
  return { transport, sent, deliver: (message: unknown) => receive(message) };
}

async function rejection(promise: Promise<unknown>): Promise<HostError> {
  const error = await promise.then(
    () => undefined,
    (reason: unknown) => reason,
  );
  expect(error).toBeInstanceOf(HostError);
  return error as HostError;
}

afterEach(() => {
  vi.useRealTimers();
});

describe('invoke', () => {
  it('sends the envelope and settles with the answer of its own id, in any order', async () => {
    const host = fakeHost();
    const client = createHostClient(host.transport);
    const info = client.invoke('app.info', {});
    const saved = client.invoke('file.saveAs', { suggestedName: 'a.txt', text: 'x' });
    expect(host.sent).toEqual([
      { v: 1, id: 1, cmd: 'app.info', args: {} },
      { v: 1, id: 2, cmd: 'file.saveAs', args: { suggestedName: 'a.txt', text: 'x' } },
    ]);
    // WebView2 hands over the parsed object, WebKitGTK the text: both are answers.
    host.deliver({ id: 2, ok: true, value: null });
    host.deliver(
      JSON.stringify({ id: 1, ok: true, value: { name: 'N', version: '1', identifier: 'i' } }),
    );
    await expect(saved).resolves.toBeNull();
    await expect(info).resolves.toEqual({ name: 'N', version: '1', identifier: 'i' });
  });

  it('writes the version and id first, where the host reads them from a message too large to parse', () => {
    const host = fakeHost();
    const texts: string[] = [];
    const client = createHostClient({ ...host.transport, send: (text) => void texts.push(text) });
    void client.invoke('file.open', { filters: [] });
    expect(texts[0]).toMatch(/^\{"v":1,"id":1,/);
  });

  it('rejects with the host’s code and message, and a code it does not know as failed', async () => {
    const host = fakeHost();
    const client = createHostClient(host.transport);
    const refused = client.invoke('file.open', { filters: ['*'] });
    const odd = client.invoke('app.info', {});
    host.deliver({
      id: 1,
      ok: false,
      error: { code: 'bad_arguments', message: 'argument "filters" is not accepted' },
    });
    host.deliver({ id: 2, ok: false, error: { code: 'something_new', message: 'm' } });
    const error = await rejection(refused);
    expect([error.code, error.message]).toEqual([
      'bad_arguments',
      'argument "filters" is not accepted',
    ]);
    expect((await rejection(odd)).code).toBe('failed');
  });

  it('drops answers to no call of its own, and a second answer to one call', async () => {
    const host = fakeHost();
    const client = createHostClient(host.transport);
    const call = client.invoke('app.info', {});
    host.deliver({ id: 99, ok: true, value: 'not yours' });
    host.deliver('not json');
    host.deliver({ id: 1, ok: true, value: { name: 'first' } });
    host.deliver({ id: 1, ok: false, error: { code: 'failed' } });
    await expect(call).resolves.toEqual({ name: 'first' });
  });

  it('times out, and ignores the answer that comes after', async () => {
    vi.useFakeTimers();
    const host = fakeHost();
    const client = createHostClient(host.transport);
    const call = client.invoke('app.info', {}, { timeout: 500 });
    const caught = rejection(call);
    await vi.advanceTimersByTimeAsync(499);
    host.deliver({ id: 2, ok: true, value: null });
    await vi.advanceTimersByTimeAsync(1);
    expect((await caught).code).toBe('timeout');
    host.deliver({ id: 1, ok: true, value: { name: 'late' } });
    // The next call still gets its own answer.
    const next = client.invoke('app.info', {}, { timeout: 500 });
    host.deliver({ id: 2, ok: true, value: { name: 'next' } });
    await expect(next).resolves.toEqual({ name: 'next' });
  });

  it('settles with the reply promise of WebKitGTK, and as cancelled when the engine drops it', async () => {
    const replies: ((value: unknown) => void)[] = [];
    const failures: ((reason: unknown) => void)[] = [];
    const client = createHostClient({
      send: () =>
        new Promise((resolve, reject) => {
          replies.push(resolve);
          failures.push(reject);
        }),
      listen() {},
    });
    const first = client.invoke('app.info', {});
    const second = client.invoke('app.info', {});
    replies[0](JSON.stringify({ id: 1, ok: true, value: { name: 'gtk' } }));
    failures[1](new Error('the page is going away'));
    await expect(first).resolves.toEqual({ name: 'gtk' });
    expect((await rejection(second)).code).toBe('cancelled');
  });

  it('rejects at once with unavailable where no host answers', async () => {
    const client = createHostClient(null);
    expect(client.available).toBe(false);
    expect((await rejection(client.invoke('app.info', {}))).code).toBe('unavailable');
  });
});

describe('onHostEvent', () => {
  it('hands each event’s value to its own listeners until they stop listening', () => {
    const host = fakeHost();
    const client = createHostClient(host.transport);
    const heard: unknown[] = [];
    const stop = client.onHostEvent('app.secondLaunch', (value) => heard.push(value));
    client.onHostEvent('other', () => heard.push('wrong'));
    host.deliver('{"event":"app.secondLaunch","value":{"text":"\\"</script>"}}');
    stop();
    host.deliver({ event: 'app.secondLaunch', value: 2 });
    expect(heard).toEqual([{ text: '"</script>' }]);
  });
});

describe('engineTransport', () => {
  it('finds WebKitGTK’s handler, then WebView2’s messages, and otherwise nothing', () => {
    const postMessage = vi.fn(() => Promise.resolve('{}'));
    const gtk: Record<string, unknown> = { webkit: { messageHandlers: { host: { postMessage } } } };
    const transport = engineTransport(gtk);
    void transport?.send('x');
    expect(postMessage).toHaveBeenCalledWith('x');
    const events: unknown[] = [];
    transport?.listen((message) => events.push(message));
    (gtk.__hostEvent as (text: string) => void)('{"event":"e"}');
    expect(events).toEqual(['{"event":"e"}']);

    const webviewPost = vi.fn();
    expect(
      engineTransport({ chrome: { webview: { postMessage: webviewPost, addEventListener() {} } } }),
    ).not.toBeNull();
    // A handler of another name is not the door: the page in a browser has none at all.
    expect(engineTransport({ webkit: { messageHandlers: { other: { postMessage } } } })).toBeNull();
    expect(engineTransport({})).toBeNull();
  });
});

// WebView2's side as the page sees it: postMessage takes the call's text, and what the host
// posts as JSON arrives as a message event whose data is the value itself, not text.
function fakeWebView2() {
  const posted: unknown[] = [];
  const listeners: ((event: { data: unknown }) => void)[] = [];
  const webview = {
    postMessage(message: string) {
      posted.push(message);
    },
    addEventListener(type: 'message', listener: (event: { data: unknown }) => void) {
      if (type === 'message') listeners.push(listener);
    },
  };
  const post = (data: unknown) => {
    for (const listener of listeners) listener({ data });
  };
  return { view: { chrome: { webview } }, posted, post };
}

describe('over WebView2’s web messages', () => {
  it('sends text and settles each call with the answer of its id, posted as a value', async () => {
    const runtime = fakeWebView2();
    const client = createHostClient(engineTransport(runtime.view));
    const opened = client.invoke('file.open', { filters: ['*.txt'] });
    const info = client.invoke('app.info', {});
    expect(runtime.posted).toEqual([
      '{"v":1,"id":1,"cmd":"file.open","args":{"filters":["*.txt"]}}',
      '{"v":1,"id":2,"cmd":"app.info","args":{}}',
    ]);
    runtime.post({ id: 2, ok: true, value: { name: 'Orvalune', version: '1', identifier: 'x' } });
    runtime.post({ id: 1, ok: false, error: { code: 'not_text', message: 'not UTF-8' } });
    await expect(info).resolves.toEqual({ name: 'Orvalune', version: '1', identifier: 'x' });
    expect((await rejection(opened)).code).toBe('not_text');
  });

  it('hears events as values, and drops answers to no call of this page', async () => {
    const runtime = fakeWebView2();
    const client = createHostClient(engineTransport(runtime.view));
    const heard: unknown[] = [];
    client.onHostEvent('app.secondLaunch', (value) => heard.push(value));
    const call = client.invoke('app.info', {});
    runtime.post({ id: 7, ok: true, value: null });
    runtime.post({ event: 'app.secondLaunch', value: { count: 2 } });
    runtime.post('not an answer');
    runtime.post({ id: 1, ok: true, value: { name: 'n', version: 'v', identifier: 'i' } });
    await expect(call).resolves.toEqual({ name: 'n', version: 'v', identifier: 'i' });
    expect(heard).toEqual([{ count: 2 }]);
  });
});
