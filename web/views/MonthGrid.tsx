import { REFERENCE_TODAY, type DateKey, type Task } from '../model';

export interface MonthEvent {
  day: number;
  label: string;
}

export interface MonthGridProps {
  year: number;
  /** 0 for January to 11 for December, as Date counts them. */
  month: number;
  events?: readonly MonthEvent[];
  compact?: boolean;
}

export interface YearMonth {
  year: number;
  month: number;
}

const WEEKDAYS = ['seg', 'ter', 'qua', 'qui', 'sex', 'sáb', 'dom'] as const;
const NO_EVENTS: readonly MonthEvent[] = [];

const monthName = new Intl.DateTimeFormat('pt-BR', { month: 'long' });

/** "Novembro 2026": the locale's full month name, capitalised, then the year. */
export function monthTitle({ year, month }: YearMonth): string {
  const text = `${monthName.format(localDate(year, month, 1))} ${year}`;
  return text.charAt(0).toUpperCase() + text.slice(1);
}

/**
 * The month that lies `offset` months after the reference month. Plain arithmetic on a
 * month count, so any offset carries into the year without a Date round trip.
 */
export function monthFromReference(offset: number): YearMonth {
  const count = REFERENCE_TODAY.getFullYear() * 12 + REFERENCE_TODAY.getMonth() + offset;
  const year = Math.floor(count / 12);
  return { year, month: count - year * 12 };
}

/**
 * The calendar date a DateKey names, taken from its digits: a deadline on the last day
 * of a month belongs to that month in every time zone.
 */
function dateKeyParts(key: DateKey): YearMonth & { day: number } {
  return {
    year: Number(key.slice(0, 4)),
    month: Number(key.slice(5, 7)) - 1,
    day: Number(key.slice(8, 10)),
  };
}

export function isInMonth(key: DateKey, { year, month }: YearMonth): boolean {
  const parts = dateKeyParts(key);
  return parts.year === year && parts.month === month;
}

/** A task's deadline as the event that marks its day. */
export function deadlineEvent(task: Task): MonthEvent {
  return { day: dateKeyParts(task.dueDate).day, label: task.title };
}

// setFullYear keeps years below 100 literal, which the Date constructor would shift to 19xx.
function localDate(year: number, month: number, day: number): Date {
  const date = new Date(2000, 0, 1, 12);
  date.setFullYear(year, month, day);
  return date;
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
    year === REFERENCE_TODAY.getFullYear() && month === REFERENCE_TODAY.getMonth()
      ? REFERENCE_TODAY.getDate()
      : null;

  const labelsByDay = new Map<number, string[]>();
  for (const event of events) {
    const labels = labelsByDay.get(event.day);
    if (labels) labels.push(event.label);
    else labelsByDay.set(event.day, [event.label]);
  }

  return (
    <div className={compact ? 'mini-month compact' : 'mini-month'}>
      <strong className="mini-month-title">{monthTitle({ year, month })}</strong>
      <div className="mini-month-weekdays" aria-hidden="true">
        {WEEKDAYS.map((weekday) => (
          <span key={weekday}>{weekday}</span>
        ))}
      </div>
      <div className="mini-month-days">
        {monthCells(year, month).map((day, index) => {
          const labels = (day !== null && labelsByDay.get(day)) || [];
          let className = 'mini-month-day';
          if (day !== null && day === todayDay) className += ' today';
          if (labels.length > 0) className += ' has-event';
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
