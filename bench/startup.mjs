// Start-up of the real window against the floor program, on one private display.
//
// Both programs carry the same probe; its script reads the page's own timings, so the
// moment of first render is the browser's first contentful paint (the entry document
// paints nothing but its background until #root has content) and nothing is added to
// the page. Runs alternate between the two programs so that a busy spell of the shared
// machine falls on both.

import { progress, runProbe, startDisplay, summarise } from './lib.mjs';

// Resolves once the first contentful paint is known (buffered: it may already be past),
// then reports it with the navigation's milestones, all relative to navigation start.
const TIMING_SCRIPT = `
  const firstPaint = await new Promise((done) => {
    new PerformanceObserver((list, observer) => {
      const entry = list.getEntries().find((e) => e.name === 'first-contentful-paint');
      if (entry) {
        observer.disconnect();
        done(entry.startTime);
      }
    }).observe({ type: 'paint', buffered: true });
  });
  const navigation = performance.getEntriesByType('navigation')[0];
  return {
    origin: performance.timeOrigin,
    document: navigation.responseEnd,
    contentLoaded: navigation.domContentLoadedEventStart,
    firstPaint,
    rendered: document.getElementById('root').childNodes.length > 0,
  };
`;

// Requests through the web view's own scheme path, several in flight as a page makes them.
function requestRateScript(path) {
  return `
    const address = new URL(${JSON.stringify(path)}, location.href).href;
    const total = 400;
    const inFlight = 8;
    let next = 0;
    const worker = async () => {
      while (next < total) {
        next += 1;
        const response = await fetch(address, { cache: 'no-store' });
        await response.arrayBuffer();
      }
    };
    const start = performance.now();
    await Promise.all(Array.from({ length: inFlight }, worker));
    return (total * 1000) / (performance.now() - start);
  `;
}

function phases(run) {
  const { value, startedAt } = run;
  if (!value.rendered) throw new Error('first paint came before #root had content');
  const navigationStart = value.origin - startedAt;
  return {
    total: navigationStart + value.firstPaint,
    navigationStart,
    document: value.document,
    contentLoaded: value.contentLoaded - value.document,
    firstPaint: value.firstPaint - value.contentLoaded,
    programMiB: run.memory.program,
    helpersMiB: run.memory.helpers,
  };
}

/**
 * `host` is the window with the probe, `floor` the floor program. Returns, for each, the
 * summaries of every phase over `runs` runs, and the scheme path's request rate.
 */
export async function measureStartup({ host, floor, runs, hostRequestPath, floorRequestPath }) {
  const display = await startDisplay();
  try {
    const programs = { host, floor };
    const series = { host: [], floor: [] };
    // One unmeasured run each creates the data folders and warms the file cache.
    for (const binary of [host, floor]) await runProbe(binary, TIMING_SCRIPT, display.env);
    for (let round = 0; round < runs; round += 1) {
      const order = round % 2 ? ['floor', 'host'] : ['host', 'floor'];
      for (const name of order) {
        series[name].push(phases(await runProbe(programs[name], TIMING_SCRIPT, display.env)));
      }
      progress(`start-up round ${round + 1}/${runs}`);
    }
    const summary = (list) =>
      Object.fromEntries(
        Object.keys(list[0]).map((key) => [key, summarise(list.map((run) => run[key]))]),
      );
    const rate = async (binary, path) =>
      (await runProbe(binary, requestRateScript(path), display.env)).value;
    return {
      host: { ...summary(series.host), requestsPerSecond: await rate(host, hostRequestPath) },
      floor: { ...summary(series.floor), requestsPerSecond: await rate(floor, floorRequestPath) },
    };
  } finally {
    await display.stop();
  }
}
