import { useState, type FormEvent } from 'react';
import picture from './assets/starter-picture.png';
import { HostError, hostClient, type HostClient } from './host/client.ts';

interface Item {
  id: number;
  text: string;
}

// Why the file buttons do nothing in a browser (orvalune-serve, `make dev` in Chromium):
// only the program can show the system's dialogs.
export const withoutHost = 'Só no programa: o navegador não abre nem salva arquivos.';

function fromText(text: string): Item[] {
  return text
    .split(/\r?\n/)
    .map((line) => line.trim())
    .filter((line) => line !== '')
    .map((line, id) => ({ id, text: line }));
}

/** A list the user adds to, saves and opens again: the starting point of a page of one's own. */
export function App({ host = hostClient() }: { host?: HostClient }) {
  const [items, setItems] = useState<Item[]>([]);
  const [draft, setDraft] = useState('');
  const [status, setStatus] = useState('');

  function add(event: FormEvent<HTMLFormElement>) {
    // The page is the whole program: a form that submitted for real would reload it.
    event.preventDefault();
    const text = draft.trim();
    if (text === '') return;
    setItems((current) => [...current, { id: current.length, text }]);
    setDraft('');
  }

  // The host shows the system's dialog and writes the file the user picks: the page never
  // names a path, and hears back only the file's name.
  async function save() {
    try {
      const text = items.map((item) => `${item.text}\n`).join('');
      const saved = await host.invoke('file.saveAs', { suggestedName: 'lista.txt', text });
      if (saved) setStatus(`Lista salva em ${saved.name}.`);
    } catch {
      setStatus('Não foi possível salvar a lista.');
    }
  }

  async function open() {
    try {
      const opened = await host.invoke('file.open', { filters: ['*.txt'] });
      if (!opened) return;
      setItems(fromText(opened.text));
      setStatus(`Lista aberta de ${opened.name}.`);
    } catch (error) {
      const code = error instanceof HostError ? error.code : '';
      setStatus(
        code === 'not_text' || code === 'too_large'
          ? 'Esse arquivo não é uma lista de texto.'
          : 'Não foi possível abrir a lista.',
      );
    }
  }

  return (
    <main className="page">
      <header className="title">
        <img src={picture} alt="" width={64} height={64} />
        <h1>Minha lista</h1>
      </header>
      <form className="add" onSubmit={add}>
        <label htmlFor="new-item">Novo item</label>
        <input
          id="new-item"
          value={draft}
          onChange={(event) => setDraft(event.target.value)}
          autoComplete="off"
        />
        <button type="submit">Adicionar</button>
      </form>
      <div className="files">
        {(
          [
            ['Salvar lista…', save],
            ['Abrir lista…', open],
          ] as const
        ).map(([label, action]) => (
          <button
            key={label}
            type="button"
            onClick={action}
            disabled={!host.available}
            title={host.available ? undefined : withoutHost}
          >
            {label}
          </button>
        ))}
      </div>
      <p className="status" role="status">
        {status}
      </p>
      {items.length === 0 ? (
        <p className="empty">Nada na lista ainda.</p>
      ) : (
        <ul aria-label="Itens">
          {items.map((item) => (
            <li key={item.id}>{item.text}</li>
          ))}
        </ul>
      )}
    </main>
  );
}
