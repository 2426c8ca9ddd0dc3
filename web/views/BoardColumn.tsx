import { memo, useMemo } from 'react';
import type { Column, ColumnType, Task } from '../model';
import { Icon, type GlyphName } from './Icon';
import { TaskCard } from './TaskCard';

export interface BoardColumnProps {
  column: Column;
  collapsed: boolean;
  onToggleCollapsed: () => void;
  onOpenTask: (task: Task) => void;
  onToggleTask: (task: Task) => void;
  onAddTask: () => void;
}

const TYPE_GLYPHS: Partial<Record<ColumnType, GlyphName>> = {
  backlog: 'Layers',
  sprint: 'Play',
  review: 'Route',
};

/**
 * Columns longer than this hold their cards in groups of this many, which the style sheet
 * lets the engine skip while off screen (content-visibility): a column of thousands of
 * cards then lays out and paints only the groups in view, so completing one card costs
 * about what it costs on a short column. Shorter columns hold their cards directly.
 */
export const CARD_GROUP_SIZE = 25;

// Groups are keyed by position: a card added or removed before the last group moves the
// cards after it to other groups, which React then draws anew. Cards are added at the end.
function groupsOf<T>(items: readonly T[]): (readonly T[])[] {
  const groups: (readonly T[])[] = [];
  for (let start = 0; start < items.length; start += CARD_GROUP_SIZE) {
    groups.push(items.slice(start, start + CARD_GROUP_SIZE));
  }
  return groups;
}

interface CardCallbacks {
  onOpen: () => void;
  onToggle: () => void;
}

interface CardGroupProps {
  cards: readonly Task[];
  callbacksFor: (task: Task) => CardCallbacks;
}

function sameCards(before: CardGroupProps, after: CardGroupProps): boolean {
  return (
    before.callbacksFor === after.callbacksFor &&
    before.cards.length === after.cards.length &&
    before.cards.every((task, index) => task === after.cards[index])
  );
}

// Its cards are a fresh slice on every render, so the memo compares them one by one: a
// change to one card redraws its group alone, not the thousands of cards around it.
const CardGroup = memo(function CardGroup({ cards, callbacksFor }: CardGroupProps) {
  return (
    <div className="card-group">
      {cards.map((task) => (
        <TaskCard key={task.id} task={task} {...callbacksFor(task)} />
      ))}
    </div>
  );
}, sameCards);

// Memoised with its cards: a change in one column leaves the other columns as they are.
export const BoardColumn = memo(function BoardColumn({
  column,
  collapsed,
  onToggleCollapsed,
  onOpenTask,
  onToggleTask,
  onAddTask,
}: BoardColumnProps) {
  // One pair of callbacks per task record. Records are replaced, never changed, so an
  // untouched card keeps its record and therefore its callbacks, and its memo holds.
  const callbacksFor = useMemo(() => {
    const byTask = new WeakMap<Task, CardCallbacks>();
    return (task: Task): CardCallbacks => {
      let callbacks = byTask.get(task);
      if (!callbacks) {
        callbacks = { onOpen: () => onOpenTask(task), onToggle: () => onToggleTask(task) };
        byTask.set(task, callbacks);
      }
      return callbacks;
    };
  }, [onOpenTask, onToggleTask]);

  const count = column.cards.length;

  return (
    <section className={collapsed ? 'column collapsed' : 'column'} data-column-type={column.type}>
      <header className="column-header">
        <span className={`column-type-icon ${column.type}`} aria-hidden="true">
          <Icon name={TYPE_GLYPHS[column.type] ?? 'Check'} size={15} />
        </span>
        <button
          type="button"
          className="column-title"
          aria-expanded={collapsed ? 'false' : 'true'}
          onClick={() => onToggleCollapsed()}
        >
          <span>{column.title}</span>
          <small>{count}</small>
        </button>
        <button type="button" className="icon column-menu" aria-label="Opções da lista">
          <Icon name="Ellipsis" size={16} />
        </button>
      </header>
      {collapsed ? (
        <button type="button" className="column-collapsed-tab" onClick={() => onToggleCollapsed()}>
          {`${count} cartões`}
        </button>
      ) : (
        <div className="column-body">
          <div className="column-cards">
            {count > CARD_GROUP_SIZE
              ? groupsOf(column.cards).map((cards, index) => (
                  <CardGroup key={index} cards={cards} callbacksFor={callbacksFor} />
                ))
              : column.cards.map((task) => (
                  <TaskCard key={task.id} task={task} {...callbacksFor(task)} />
                ))}
            <button type="button" className="add-card" onClick={() => onAddTask()}>
              <Icon name="Plus" size={14} />
              {' Adicionar'}
            </button>
          </div>
        </div>
      )}
    </section>
  );
});
