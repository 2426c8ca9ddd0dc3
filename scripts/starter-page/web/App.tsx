import { useState, type FormEvent } from 'react';
import picture from './assets/starter-picture.png';

interface Item {
  id: number;
  text: string;
}

/** A list the user adds to: the starting point of a page of one's own. */
export function App() {
  const [items, setItems] = useState<Item[]>([]);
  const [draft, setDraft] = useState('');

  function add(event: FormEvent<HTMLFormElement>) {
    // The page is the whole program: a form that submitted for real would reload it.
    event.preventDefault();
    const text = draft.trim();
    if (text === '') return;
    setItems((current) => [...current, { id: current.length, text }]);
    setDraft('');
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
