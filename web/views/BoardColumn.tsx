import { memo, useCallback } from 'react';
import type { Column, ColumnType, Task } from '../model';
import { Icon, type GlyphName } from './Icon';
import { TaskCard } from './TaskCard';
import { chunksOf } from './chunksOf';
import { classNames } from './classNames';

/**
 * The callbacks take the ids of what they act on, so the same functions serve every
 * column and card: the memos below hold without a cache of closures.
 */
export interface BoardColumnProps {
  projectId: string;
  column: Column;
  collapsed: boolean;
  onToggleCollapsed: (columnId: string) => void;
  onOpenTask: (projectId: string, columnId: string, task: Task) => void;
  onToggleTask: (projectId: string, columnId: string, taskId: string) => void;
  onAddTask: (projectId: string, columnId: string) => void;
}

const TYPE_GLYPHS: Partial<Record<ColumnType, GlyphName>> = {
  backlog: 'Layers',
  sprint: 'Play',
  review: 'Route',
};

/**
 * Columns longer than this hold their cards in groups of this many, and the groups in
 * sections of CARD_SECTION_SIZE cards. The style sheet lets the engine skip either while
 * off screen (content-visibility): a column of thousands of cards then lays out and paints
 * only the groups in view, and the engine's walks over the column (layout, paint,
 * hit-testing) pass a handful of sections instead of a hundred groups, so completing one
 * card costs about what it costs on a short column. Shorter columns hold their cards
 * directly.
 */
export const CARD_GROUP_SIZE = 25;
export const CARD_SECTION_SIZE = 10 * CARD_GROUP_SIZE;

interface CardRunProps {
  cards: readonly Task[];
  onOpen: (task: Task) => void;
  onToggle: (task: Task) => void;
}

function sameCards(before: CardRunProps, after: CardRunProps): boolean {
  return (
    before.onOpen === after.onOpen &&
    before.onToggle === after.onToggle &&
    before.cards.length === after.cards.length &&
    before.cards.every((task, index) => task === after.cards[index])
  );
}

// Groups and sections get their cards as a fresh slice on every render, so their memos
// compare the cards one by one: a change to one card redraws its section and its group
// alone, not the thousands of cards around them. Both are keyed by position: a card added
// or removed before the last one moves the cards after it to other groups, which React
// then draws anew. Cards are added at the end.
const CardGroup = memo(function CardGroup({ cards, onOpen, onToggle }: CardRunProps) {
  return (
    <div className="card-group">
      {cards.map((task) => (
        <TaskCard key={task.id} task={task} onOpen={onOpen} onToggle={onToggle} />
      ))}
    </div>
  );
}, sameCards);

const CardSection = memo(function CardSection({ cards, onOpen, onToggle }: CardRunProps) {
  return (
    <div className="card-section">
      {chunksOf(cards, CARD_GROUP_SIZE).map((group, index) => (
        <CardGroup key={index} cards={group} onOpen={onOpen} onToggle={onToggle} />
      ))}
    </div>
  );
}, sameCards);

// Memoised with its cards: a change in one column leaves the other columns as they are.
export const BoardColumn = memo(function BoardColumn({
  projectId,
  column,
  collapsed,
  onToggleCollapsed,
  onOpenTask,
  onToggleTask,
  onAddTask,
}: BoardColumnProps) {
  const columnId = column.id;
  const openCard = useCallback(
    (task: Task) => onOpenTask(projectId, columnId, task),
    [onOpenTask, projectId, columnId],
  );
  const toggleCard = useCallback(
    (task: Task) => onToggleTask(projectId, columnId, task.id),
    [onToggleTask, projectId, columnId],
  );

  const count = column.cards.length;

  return (
    <section
      className={classNames('column', collapsed && 'collapsed')}
      data-column-type={column.type}
    >
      <header className="column-header">
        <span className={classNames('column-type-icon', column.type)} aria-hidden="true">
          <Icon name={TYPE_GLYPHS[column.type] ?? 'Check'} size={15} />
        </span>
        <button
          type="button"
          className="column-title"
          aria-expanded={!collapsed}
          onClick={() => onToggleCollapsed(columnId)}
        >
          <span>{column.title}</span>
          <small>{count}</small>
        </button>
        <button type="button" className="icon column-menu" aria-label="Opções da lista">
          <Icon name="Ellipsis" size={16} />
        </button>
      </header>
      {collapsed ? (
        <button
          type="button"
          className="column-collapsed-tab"
          onClick={() => onToggleCollapsed(columnId)}
        >
          {`${count} cartões`}
        </button>
      ) : (
        <div className="column-body">
          <div className="column-cards">
            {count > CARD_GROUP_SIZE
              ? chunksOf(column.cards, CARD_SECTION_SIZE).map((cards, index) => (
                  <CardSection key={index} cards={cards} onOpen={openCard} onToggle={toggleCard} />
                ))
              : column.cards.map((task) => (
                  <TaskCard key={task.id} task={task} onOpen={openCard} onToggle={toggleCard} />
                ))}
            <button
              type="button"
              className="add-card"
              onClick={() => onAddTask(projectId, columnId)}
            >
              <Icon name="Plus" size={14} />
              {' Adicionar'}
            </button>
          </div>
        </div>
      )}
    </section>
  );
});
