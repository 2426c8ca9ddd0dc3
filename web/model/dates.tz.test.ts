import { describe, expect, it } from 'vitest';
import { DEMO_PROJECTS } from './demo';
import {
  MONTH_NAMES,
  SHORT_MONTH_NAMES,
  dateKeyParts,
  dueState,
  formatDateWithYear,
  formatShortDate,
} from './dates';
import { makeTask, referenceToday } from './records';

// Minutes west of UTC on 13 November 2026 for each zone these tests run under.
const OFFSETS: Record<string, number> = {
  UTC: 0,
  'America/Sao_Paulo': 180,
  'Pacific/Kiritimati': -840,
  'Pacific/Pago_Pago': 660,
};

const zone = process.env.TZ ?? '';

describe(`dates in ${zone || 'an unnamed zone'}`, () => {
  it('really runs in that zone', () => {
    expect(OFFSETS).toHaveProperty([zone]);
    expect(referenceToday().getTimezoneOffset()).toBe(OFFSETS[zone]);
    expect([referenceToday().getHours(), referenceToday().getDate()]).toEqual([0, 13]);
  });

  it.each([
    ['2026-11-13', '13 nov', '13 nov 2026'],
    ['2026-11-03', '03 nov', '03 nov 2026'],
    ['2026-12-15', '15 dez', '15 dez 2026'],
    ['2027-01-20', '20 jan', '20 jan 2027'],
    ['2026-05-01', '01 mai', '01 mai 2026'],
    ['2026-12-31', '31 dez', '31 dez 2026'],
    ['2027-01-01', '01 jan', '01 jan 2027'],
    ['2026-11-20T08:30', '20 nov', '20 nov 2026'],
    ['', '', ''],
    // No date to show: an empty label instead of a thrown RangeError.
    ['amanhã', '', ''],
    ['12026-01-01', '', ''],
  ])('labels %j as %j and %j', (date, short, withYear) => {
    expect(formatShortDate(date)).toBe(short);
    expect(formatDateWithYear(date)).toBe(withYear);
  });

  it.each([
    ['2026-11-30', { year: 2026, month: 10, day: 30 }],
    ['2027-01-01T08:30', { year: 2027, month: 0, day: 1 }],
    ['0099-03-01', { year: 99, month: 2, day: 1 }],
    // Text that names no day, or a day that does not exist.
    ['2026-02-30', null],
    ['2026-13-01', null],
    ['12026-01-01', null],
    ['amanhã', null],
    ['', null],
  ])('reads %j as the calendar day %j', (key, parts) => {
    expect(dateKeyParts(key)).toEqual(parts);
  });

  it('names the months as the locale data does, the abbreviations without their first dot', () => {
    const names = (month: 'long' | 'short') => {
      const format = new Intl.DateTimeFormat('pt-BR', { month });
      return Array.from({ length: 12 }, (_, index) =>
        format.format(new Date(2026, index, 15, 12)).replace('.', ''),
      );
    };
    expect(MONTH_NAMES).toEqual(names('long'));
    expect(SHORT_MONTH_NAMES).toEqual(names('short'));
  });

  it('labels no value as empty', () => {
    expect(formatShortDate()).toBe('');
    expect(formatDateWithYear(null)).toBe('');
  });

  it.each([
    [{ done: true, dueDate: '2026-11-01' }, 'complete'],
    [{ done: true, dueDate: '' }, 'complete'],
    [{ dueDate: '' }, 'normal'],
    [{ dueDate: '2026-11-12' }, 'overdue'],
    [{ dueDate: '2026-11-13' }, 'soon'],
    [{ dueDate: '2026-11-14' }, 'normal'],
    [{ dueDate: '2026-11-13T00:00' }, 'soon'],
    [{ dueDate: 'sem data' }, 'normal'],
  ])('classes a task %j as %s at the reference day', (fields, state) => {
    expect(dueState(makeTask('t', 'T', fields), referenceToday())).toBe(state);
  });

  it('measures from the last second of the due day', () => {
    const task = makeTask('t', 'T', { dueDate: '2026-11-20' });
    const endOfDay = new Date(2026, 10, 20, 23, 59, 59).getTime();
    expect.soft(dueState(task, new Date(endOfDay))).toBe('soon');
    expect.soft(dueState(task, new Date(endOfDay + 1))).toBe('overdue');
    expect.soft(dueState(task, new Date(endOfDay - 86_400_000))).toBe('normal');
    expect.soft(dueState(task, new Date(endOfDay - 86_399_999))).toBe('soon');
  });

  it('has no clock to fall back on: the moment to measure against must be given', () => {
    const task = makeTask('t', 'T', { dueDate: '2026-11-20' });
    // @ts-expect-error -- the interface measures against the reference day, never the clock
    expect(() => dueState(task)).toThrow(TypeError);
  });

  it('finds every dated demonstration card normal at the reference day', () => {
    const dated = DEMO_PROJECTS.flatMap((p) => p.columns.flatMap((c) => c.cards)).filter(
      (t) => t.dueDate !== '',
    );
    expect(dated).toHaveLength(6);
    expect(dated.map((t) => dueState(t, referenceToday()))).toEqual(Array(6).fill('normal'));
  });
});
