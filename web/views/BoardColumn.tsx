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

interface CardCallbacks {
  onOpen: () => void;
  onToggle: () => void;
}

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
            {column.cards.map((task) => (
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
