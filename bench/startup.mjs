// Start-up of the real window against its baselines, on one private display: the floor
// program (the same toolkit and web view doing the least) and the app's first screen as a
// static document (what drawing this screen costs), with the app built with marks
// around its phases beside them for the breakdown.
//
// Every program carries the same probe; its script reads the page's own timings, so the
// moment of first render is the browser's first contentful paint (the entry document
// paints nothing but its background until #root has content) and nothing is added to
// the page. Runs go round the programs, in a different order each round, so that a busy
// spell of the shared machine falls on all of them.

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
  const marks = Object.fromEntries(
    performance.getEntriesByType('mark').map((mark) => [mark.name, mark.startTime]),
  );
  // FNV-1a of what #root holds: the static first screen must be the app's.
  let screen = 0x811c9dc5;
  for (const unit of document.getElementById('root').innerHTML) {
    screen = Math.imul(screen ^ unit.charCodeAt(0), 0x01000193) >>> 0;
  }
  return {
    origin: performance.timeOrigin,
    document: navigation.responseEnd,
    contentLoaded: navigation.domContentLoadedEventStart,
    marks,
    firstPaint,
    rendered: document.getElementById('root').childNodes.length > 0,
    screen,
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

// The app's phases from the marks of bench/startup, each from the end of the one before:
// from the entry document's arrival, the script is fetched, parsed and compiled until its
// evaluation starts (the web view gives no resource timing for its own scheme); the
// imported modules are evaluated; the entry module's own code reads the stored theme and
// renders, to the commit; style and layout of the first screen are forced right after
// it, so what is left until the first paint is painting.
function markedPhases({ document, marks, firstPaint }) {
  const at = (name) => {
    if (marks[`orvalune:${name}`] === undefined) throw new Error(`no mark orvalune:${name}`);
    return marks[`orvalune:${name}`];
  };
  return {
    scriptLoad: at('evaluate') - document,
    evaluation: at('evaluated') - at('evaluate'),
    firstRender: at('committed') - at('evaluated'),
    styleAndLayout: at('laid-out') - at('committed'),
    paint: firstPaint - at('laid-out'),
  };
}

function phases(run) {
  const { value, startedAt } = run;
  if (!value.rendered) throw new Error('first paint came before #root had content');
  const navigationStart = value.origin - startedAt;
  return {
    total: navigationStart + value.firstPaint,
    navigationStart,
    inPage: value.firstPaint,
    document: value.document,
    contentLoaded: value.contentLoaded - value.document,
    firstPaint: value.firstPaint - value.contentLoaded,
    ...('orvalune:evaluate' in value.marks ? markedPhases(value) : {}),
    programMiB: run.memory.program,
    helpersMiB: run.memory.helpers,
  };
}

/**
 * `host` is the window with the probe, `unsandboxed` the same with its web process outside
 * the sandbox, `marked` the host with the app's marks, `screen` the static first screen
 * and `floor` the floor program; each is an executable, or `{ binary, env }` for one run
 * with more in its environment. Returns, for each, the summaries
 * of every phase over `runs` runs, and the scheme path's request rate of host and floor.
 */
export async function measureStartup({ programs, runs, hostRequestPath, floorRequestPath }) {
  const display = await startDisplay();
  const start = (name, script) => {
    const { binary, env = {} } =
      typeof programs[name] === 'string' ? { binary: programs[name] } : programs[name];
    return runProbe(binary, script, { ...display.env, ...env });
  };
  try {
    const names = Object.keys(programs);
    const series = Object.fromEntries(names.map((name) => [name, []]));
    const screens = new Set();
    // One unmeasured run each creates the data folders and warms the file cache.
    for (const name of names) await start(name, TIMING_SCRIPT);
    for (let round = 0; round < runs; round += 1) {
      const order = names.map((_, index) => names[(index + round) % names.length]);
      for (const name of order) {
        const run = await start(name, TIMING_SCRIPT);
        if (name === 'host' || name === 'screen') screens.add(run.value.screen);
        series[name].push(phases(run));
      }
      progress(`start-up round ${round + 1}/${runs}`);
    }
    if (screens.size !== 1) {
      throw new Error("the static first screen is not the app's: run scripts/bench again");
    }
    const summary = (list) =>
      Object.fromEntries(
        Object.keys(list[0]).map((key) => [key, summarise(list.map((run) => run[key]))]),
      );
    const rate = async (name, path) => (await start(name, requestRateScript(path))).value;
    const results = Object.fromEntries(names.map((name) => [name, summary(series[name])]));
    results.host.requestsPerSecond = await rate('host', hostRequestPath);
    results.floor.requestsPerSecond = await rate('floor', floorRequestPath);
    return results;
  } finally {
    await display.stop();
  }
}
