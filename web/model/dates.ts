import type { DateKey, DateParts, Task } from './records';

export type DueState = 'complete' | 'overdue' | 'soon' | 'normal';

const DAY_MS = 24 * 60 * 60 * 1000;

// The pt-BR month names of the locale data (CLDR), the abbreviations without their dot.
// Tables rather than Intl.DateTimeFormat: its first use loads the locale data, tens of
// milliseconds of the window's start-up (make bench), and the labels need nothing else
// of it. The tests hold both tables to Intl's names.
export const MONTH_NAMES = [
  'janeiro',
  'fevereiro',
  'março',
  'abril',
  'maio',
  'junho',
  'julho',
  'agosto',
  'setembro',
  'outubro',
  'novembro',
  'dezembro',
] as const;
export const SHORT_MONTH_NAMES = MONTH_NAMES.map((name) => name.slice(0, 3));

/**
 * The calendar day a DateKey names, read from its digits (anything after the day is
 * ignored), or null for text that names no day. Read this way a deadline belongs to the
 * same day in every time zone, where a bare "yyyy-mm-dd" given to Date would be UTC
 * midnight, the previous day west of Greenwich.
 */
export function dateKeyParts(key: DateKey | null | undefined): DateParts | null {
  const match = key ? /^(\d{4})-(\d{2})-(\d{2})/.exec(key) : null;
  if (!match) return null;
  const parts = { year: Number(match[1]), month: Number(match[2]) - 1, day: Number(match[3]) };
  // "2026-02-30" would roll over into March.
  const date = localDate(parts.year, parts.month, parts.day);
  return date.getMonth() === parts.month && date.getDate() === parts.day ? parts : null;
}

/**
 * Noon of a local calendar day, far from any daylight-saving change. setFullYear keeps
 * years below 100 literal, which the Date constructor would shift to 19xx.
 */
export function localDate(year: number, month: number, day: number): Date {
  const date = new Date(2000, 0, 1, 12);
  date.setFullYear(year, month, day);
  return date;
}

function shortLabel({ month, day }: DateParts): string {
  return `${String(day).padStart(2, '0')} ${SHORT_MONTH_NAMES[month]}`;
}

/** "13 nov"; "" for no date or text that is no date. */
export function formatShortDate(date?: DateKey | null): string {
  const parts = dateKeyParts(date);
  return parts ? shortLabel(parts) : '';
}

/** "20 jan 2027"; "" for no date or text that is no date. */
export function formatDateWithYear(date?: DateKey | null): string {
  const parts = dateKeyParts(date);
  return parts ? `${shortLabel(parts)} ${parts.year}` : '';
}

/** A deadline lasts to the end of its local day; "soon" is the last 24 hours before it. */
export function dueState(task: Task, now: Date): DueState {
  if (task.done) return 'complete';
  const parts = dateKeyParts(task.dueDate);
  if (!parts) return 'normal';
  const end = localDate(parts.year, parts.month, parts.day).setHours(23, 59, 59, 0);
  const remaining = end - now.getTime();
  if (remaining < 0) return 'overdue';
  return remaining < DAY_MS ? 'soon' : 'normal';
}
