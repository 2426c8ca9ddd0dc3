import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { App, withoutHost } from './App';
import { createHostClient } from './host/client.ts';

function listed(): string[] {
  return screen.queryAllByRole('listitem').map((item) => item.textContent ?? '');
}

describe('App', () => {
  it('starts empty and lists what is added, in order, by the button or by Enter', async () => {
    const user = userEvent.setup();
    render(<App />);
    expect(screen.getByText('Nada na lista ainda.')).toBeTruthy();

    const field = screen.getByLabelText('Novo item');
    await user.type(field, 'Comprar pão');
    await user.click(screen.getByRole('button', { name: 'Adicionar' }));
    await user.type(field, '  Ligar para a Ana  {Enter}');

    expect(listed()).toEqual(['Comprar pão', 'Ligar para a Ana']);
    expect(screen.queryByText('Nada na lista ainda.')).toBeNull();
    expect((field as HTMLInputElement).value).toBe('');
  });

  it.each([
    ['an empty field', ''],
    ['spaces only', '   '],
  ])('adds nothing from %s and keeps the text', async (_, text) => {
    const user = userEvent.setup();
    render(<App />);
    const field = screen.getByLabelText('Novo item');
    if (text) await user.type(field, text);
    await user.click(screen.getByRole('button', { name: 'Adicionar' }));

    expect(listed()).toEqual([]);
    expect((field as HTMLInputElement).value).toBe(text);
  });

  it('keeps the same text twice as two items', async () => {
    const user = userEvent.setup();
    render(<App />);
    const field = screen.getByLabelText('Novo item');
    await user.type(field, 'Café{Enter}Café{Enter}');

    expect(listed()).toEqual(['Café', 'Café']);
  });
});

// A host that answers each call with the next prepared answer, and keeps the calls.
function preparedHost(...answers: ({ ok: true; value: unknown } | { ok: false; code: string })[]) {
  const calls: { cmd: string; args: unknown }[] = [];
  let receive: (message: unknown) => void = () => {};
  const host = createHostClient({
    send(text) {
      const { id, cmd, args } = JSON.parse(text);
      calls.push({ cmd, args });
      const answer = answers.shift();
      queueMicrotask(() =>
        receive(
          answer?.ok
            ? { id, ok: true, value: answer.value }
            : { id, ok: false, error: { code: answer?.code ?? 'failed', message: '' } },
        ),
      );
    },
    listen(callback) {
      receive = callback;
    },
  });
  return { host, calls };
}

describe('the list’s file buttons', () => {
  it('are disabled, saying why, where no host answers (a browser)', () => {
    render(<App />);
    for (const name of ['Salvar lista…', 'Abrir lista…']) {
      const button = screen.getByRole('button', { name }) as HTMLButtonElement;
      expect(button.disabled).toBe(true);
      expect(button.title).toBe(withoutHost);
    }
  });

  it('save the list as lines of text through the host, and say where', async () => {
    const user = userEvent.setup();
    const { host, calls } = preparedHost(
      { ok: true, value: { name: 'compras.txt' } },
      { ok: true, value: null },
    );
    render(<App host={host} />);
    await user.type(screen.getByLabelText('Novo item'), 'Pão{Enter}Café ☕{Enter}');
    await user.click(screen.getByRole('button', { name: 'Salvar lista…' }));

    expect(calls).toEqual([
      { cmd: 'file.saveAs', args: { suggestedName: 'lista.txt', text: 'Pão\nCafé ☕\n' } },
    ]);
    expect(await screen.findByText('Lista salva em compras.txt.')).toBeTruthy();
    // The user cancels the next time: nothing changes.
    await user.click(screen.getByRole('button', { name: 'Salvar lista…' }));
    expect(screen.getByRole('status').textContent).toBe('Lista salva em compras.txt.');
  });

  it('open a file as the list, one item a line, and keep the list when it is not text', async () => {
    const user = userEvent.setup();
    const { host, calls } = preparedHost(
      { ok: true, value: { name: 'velha.txt', text: 'Um\r\n\n  Dois  \nTrês' } },
      { ok: false, code: 'not_text' },
    );
    render(<App host={host} />);
    await user.click(screen.getByRole('button', { name: 'Abrir lista…' }));
    expect(await screen.findByText('Lista aberta de velha.txt.')).toBeTruthy();
    expect(listed()).toEqual(['Um', 'Dois', 'Três']);
    expect(calls[0]).toEqual({ cmd: 'file.open', args: { filters: ['*.txt'] } });

    await user.click(screen.getByRole('button', { name: 'Abrir lista…' }));
    expect(await screen.findByText('Esse arquivo não é uma lista de texto.')).toBeTruthy();
    expect(listed()).toEqual(['Um', 'Dois', 'Três']);
  });

  it('say so when the host cannot save', async () => {
    const user = userEvent.setup();
    const { host } = preparedHost({ ok: false, code: 'failed' });
    render(<App host={host} />);
    await user.click(screen.getByRole('button', { name: 'Salvar lista…' }));
    expect(await screen.findByText('Não foi possível salvar a lista.')).toBeTruthy();
  });
});
