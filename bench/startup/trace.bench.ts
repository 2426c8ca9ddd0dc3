// The delivered app's start in Chromium, phase by phase, from the browser's own performance
// trace: orvalune-serve's page loaded afresh, and the main thread's time until the first
// contentful paint shared out by what it was spent on. Each trace event counts its own
// time only (its duration less that of the events inside it). Every run's phases go to the
// file named by ORVALUNE_BENCH_TRACE_OUT for bench/run.mjs.

import { test } from '@playwright/test';
import type { ChildProcess } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { servedAddress } from '../../e2e/serve-setup.ts';
import { startProgram, stopProgram } from '../../e2e/start-program.mjs';

const RUNS = 9;

// Trace event names by phase; the rest of the main thread's time is "other".
const PHASES: Record<string, string> = {
  ParseHTML: 'document',
  ParseAuthorStyleSheet: 'document',
  'v8.compile': 'compile',
  'v8.compileModule': 'compile',
  CompileScript: 'compile',
  'V8.CompileCode': 'compile',
  'v8.produceModuleCache': 'compile',
  EvaluateScript: 'script',
  'v8.evaluateModule': 'script',
  FunctionCall: 'script',
  RunMicrotasks: 'script',
  'v8.run': 'script',
  UpdateLayoutTree: 'style',
  RecalculateStyles: 'style',
  Layout: 'layout',
  PrePaint: 'paint',
  Paint: 'paint',
  Layerize: 'paint',
  Commit: 'paint',
  UpdateLayer: 'paint',
};

interface TraceEvent {
  name: string;
  ph: string;
  ts: number;
  dur?: number;
  pid: number;
  tid: number;
}

/** Milliseconds of the renderer's main thread per phase, until the first contentful paint. */
function phasesOf(events: TraceEvent[]): Record<string, number> {
  // The page's renderer, not the blank one the tab started with.
  const main = events.find((e) => e.name === 'ParseHTML');
  if (!main) throw new Error('the trace has no document parsed');
  const onMain = events.filter((e) => e.pid === main.pid && e.tid === main.tid);
  const paint = onMain.find((e) => e.name === 'firstContentfulPaint');
  if (!paint) throw new Error('the trace has no first contentful paint');
  const start = main.ts;
  const slices = onMain
    .filter((e) => e.ph === 'X' && e.dur !== undefined && e.ts >= start && e.ts < paint.ts)
    .sort((a, b) => a.ts - b.ts || b.dur! - a.dur!);
  const totals: Record<string, number> = {};
  const open: { end: number; phase: string; self: number }[] = [];
  const close = (until: number) => {
    while (open.length && open.at(-1)!.end <= until) {
      const done = open.pop()!;
      totals[done.phase] = (totals[done.phase] ?? 0) + done.self / 1000;
    }
  };
  for (const slice of slices) {
    close(slice.ts);
    const parent = open.at(-1);
    if (parent) parent.self -= slice.dur!;
    const phase = PHASES[slice.name] ?? parent?.phase ?? 'other';
    open.push({ end: slice.ts + slice.dur!, phase, self: slice.dur! });
  }
  close(Infinity);
  totals.firstPaint = (paint.ts - start) / 1000;
  return totals;
}

let server: ChildProcess | undefined;
test.afterAll(async () => {
  if (server) await stopProgram(server);
});

test('the delivered app from its entry document to its first contentful paint', async ({
  browser,
}) => {
  const binary = process.env.ORVALUNE_SERVE ?? 'build/host/orvalune-serve';
  const started = await startProgram(binary, ['--port', '0']);
  server = started.child;
  const address = servedAddress(binary, started.line);
  const runs: Record<string, number>[] = [];
  for (let run = 0; run <= RUNS; run += 1) {
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    await browser.startTracing(page, {
      categories: ['devtools.timeline', 'v8', 'loading', 'rail', '__metadata'],
    });
    await page.goto(address);
    // The paint's time reaches the page (and the trace) once the frame has been shown.
    await page.evaluate(
      () =>
        new Promise<void>((done) =>
          new PerformanceObserver((list, observer) => {
            if (list.getEntriesByName('first-contentful-paint').length === 0) return;
            observer.disconnect();
            done();
          }).observe({ type: 'paint', buffered: true }),
        ),
    );
    const trace = JSON.parse((await browser.stopTracing()).toString('utf8'));
    await page.close();
    // The first run warms the disk cache and the browser; it is not counted.
    if (run > 0) runs.push(phasesOf(trace.traceEvents));
  }
  const out = process.env.ORVALUNE_BENCH_TRACE_OUT;
  if (out) writeFileSync(out, JSON.stringify(runs, null, 2));
});
