import { MONTH_NAMES, REFERENCE_TODAY, localDate, type MonthEvent, type YearMonth } from '../model';
import { classNames } from './classNames';

interface MonthGridProps {
  year: number;
  /** 0 for January to 11 for December, as Date counts them. */
  month: number;
  events?: readonly MonthEvent[];
  compact?: boolean;
}

const WEEKDAYS = ['seg', 'ter', 'qua', 'qui', 'sex', 'sáb', 'dom'] as const;
const NO_EVENTS: readonly MonthEvent[] = [];

/** "Novembro 2026": the locale's full month name, capitalised, then the year. */
export function monthTitle({ year, month }: YearMonth): string {
  const name = MONTH_NAMES[month];
  return `${name.charAt(0).toUpperCase()}${name.slice(1)} ${year}`;
}

/** Day numbers Monday first, with null for the blank cells that pad whole weeks. */
function monthCells(year: number, month: number): (number | null)[] {
  const leading = (localDate(year, month, 1).getDay() + 6) % 7;
  const lastDay = localDate(year, month + 1, 0).getDate();
  const cells: (number | null)[] = Array.from({ length: leading }, () => null);
  for (let day = 1; day <= lastDay; day += 1) cells.push(day);
  while (cells.length % 7 !== 0) cells.push(null);
  return cells;
}

export function MonthGrid({ year, month, events = NO_EVENTS, compact = false }: MonthGridProps) {
  const todayDay =
    year === REFERENCE_TODAY.year && month === REFERENCE_TODAY.month ? REFERENCE_TODAY.day : null;

  const labelsByDay = new Map<number, string[]>();
  for (const event of events) {
    const labels = labelsByDay.get(event.day);
    if (labels) labels.push(event.label);
    else labelsByDay.set(event.day, [event.label]);
  }

  return (
    <div className={classNames('mini-month', compact && 'compact')}>
      <strong className="mini-month-title">{monthTitle({ year, month })}</strong>
      <div className="mini-month-weekdays" aria-hidden="true">
        {WEEKDAYS.map((weekday) => (
          <span key={weekday}>{weekday}</span>
        ))}
      </div>
      <div className="mini-month-days">
        {monthCells(year, month).map((day, index) => {
          const labels = (day !== null && labelsByDay.get(day)) || [];
          const className = classNames(
            'mini-month-day',
            day !== null && day === todayDay && 'today',
            labels.length > 0 && 'has-event',
          );
          return (
            // Blank cells have no identity of their own; a cell is its place in the grid.
            <span key={index} className={className} title={labels.join('\n') || undefined}>
              {day}
            </span>
          );
        })}
      </div>
    </div>
  );
}
