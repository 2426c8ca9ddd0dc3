// `make bench`: every benchmark, then one table of figure, this program, the baseline
// measured in the same run, their ratio and the goal. Progress goes to stderr, the table
// to stdout. Noisy figures show their median with the min and max of the runs beside it.
//
//   ORVALUNE_BENCH_RUNS   start-up runs of each program (default 9, at least 7)

import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { progress, startDisplay, summarise } from './lib.mjs';
import { measureStartup } from './startup.mjs';
import { windowsSizes } from './windows-sizes.mjs';

const root = resolve(import.meta.dirname, '..');
const build = join(root, 'build', 'host');
// The build names the executable after the product (build/identity.env, shell assignments).
const executable = /^EXECUTABLE='([^']*)'$/m.exec(
  readFileSync(join(root, 'build', 'identity.env'), 'utf8'),
)?.[1];
if (!executable) throw new Error('build/identity.env names no EXECUTABLE: build first');
const work = mkdtempSync(join(tmpdir(), 'orvalune-bench-results-'));

const runs = Math.max(7, Number(process.env.ORVALUNE_BENCH_RUNS ?? 9));

// Children write their own progress; it belongs beside ours on stderr, not in the table.
function run(command, args, env = {}) {
  return new Promise((done, fail) => {
    const child = spawn(command, args, {
      cwd: root,
      env: { ...process.env, ...env },
      stdio: ['ignore', process.stderr, process.stderr],
    });
    child.once('error', fail);
    child.once('exit', (code) =>
      code === 0 ? done() : fail(new Error(`${command} ${args.join(' ')} exited with ${code}`)),
    );
  });
}

// serveAppRequest beside Brotli decoding alone, per packed file (host/bench/serve_bench.cpp).
async function serving() {
  const out = join(work, 'serve.json');
  await run(join(build, 'bench', 'orvalune-bench'), [
    '--benchmark_repetitions=7',
    '--benchmark_display_aggregates_only=true',
    '--benchmark_min_time=0.2',
    `--benchmark_out=${out}`,
    '--benchmark_out_format=json',
  ]);
  const results = JSON.parse(readFileSync(out, 'utf8'));
  const times = new Map();
  for (const result of results.benchmarks) {
    if (result.run_type !== 'iteration') continue;
    const list = times.get(result.run_name) ?? [];
    list.push(result.cpu_time);
    times.set(result.run_name, list);
  }
  const assets = [...times.keys()]
    .filter((name) => name.startsWith('serve '))
    .map((name) => name.slice('serve '.length));
  // file.saveAs's path through the door, without the dialog, beside std::ofstream
  // (host/bench/commands_bench.cpp); wall-clock time, since the atomic write waits for the disk.
  const real = new Map();
  for (const result of results.benchmarks) {
    if (result.run_type !== 'iteration' || !result.run_name.startsWith('commands ')) continue;
    real.set(result.run_name, [...(real.get(result.run_name) ?? []), result.real_time]);
  }
  const saving = {
    saveAs: summarise(real.get('commands saveAs 512KiB')),
    parse: summarise(real.get('commands parse 512KiB')),
    atomic: summarise(real.get('commands atomic write 512KiB')),
    ofstream: summarise(real.get('commands ofstream 512KiB')),
  };
  // How the executable carries each file, as the benchmark found it in the table:
  // "asset <key>": "brotli <stored bytes> <file bytes>", or "raw …" for a file stored as it is.
  const stored = Object.entries(results.context)
    .filter(([name]) => name.startsWith('asset '))
    .map(([name, value]) => {
      const [storage, bytes, size] = value.split(' ');
      return {
        key: name.slice('asset '.length),
        storage,
        bytes: Number(bytes),
        size: Number(size),
      };
    });
  const served = assets.map((key) => ({
    key,
    serve: summarise(times.get(`serve ${key}`)),
    decode: summarise(times.get(`decode ${key}`)),
  }));
  return { served, stored, saving };
}

// A host command's round trip in the real window against a fetch of as many bytes from the
// application's scheme, each 1,000 times one after the other, timed in the page: the test
// host lists test.echo, and its page has a file of about the message's size.
async function commandRoundTrip(display) {
  const script = `
    const asset = "/assets/fixture-icon.svg";
    const size = (await (await fetch(asset)).text()).length;
    const text = "x".repeat(Math.max(0, size - 60));
    const handler = window.webkit.messageHandlers.host;
    // The page's clock counts whole milliseconds, so calls are timed in 20 rounds of 50.
    const timed = async (once) => {
      const times = [];
      for (let round = 0; round < 20; round++) {
        const start = performance.now();
        for (let i = 0; i < 50; i++) await once(round * 50 + i);
        times.push((performance.now() - start) / 50);
      }
      return times;
    };
    const message = (i) => JSON.stringify({ v: 1, id: i + 1, cmd: "test.echo", args: { text } });
    const echo = await timed((i) => handler.postMessage(message(i)).then(JSON.parse));
    const fetched = await timed(() => fetch(asset, { cache: "no-store" }).then((r) => r.text()));
    return { echo, fetched, bytes: message(0).length, size };`;
  const result = spawnSync(join(build, 'orvalune-test-host'), [], {
    env: { ...display.env, ORVALUNE_PROBE_SCRIPT: script },
    encoding: 'utf8',
    timeout: 120_000,
  });
  const line = result.stdout.split('\n').find((text) => text.startsWith('probe'));
  if (!line?.startsWith('probe: '))
    throw new Error(`the command round trip: ${line ?? result.stderr}`);
  const measured = JSON.parse(line.slice('probe: '.length));
  return {
    echo: summarise(measured.echo.map((ms) => ms * 1000)),
    fetched: summarise(measured.fetched.map((ms) => ms * 1000)),
    bytes: measured.bytes,
    size: measured.size,
  };
}

// The demonstration board at scale; a product without the board (scripts/remove-demo) has
// no such benchmark.
const boardBench = join(root, 'bench', 'board');

async function board() {
  const out = join(work, 'board.json');
  await run('npx', ['playwright', 'test', '-c', 'bench/playwright.config.ts', 'bench/board/'], {
    ORVALUNE_BENCH_BOARD_OUT: out,
    ORVALUNE_SERVE: join(build, 'orvalune-serve'),
    ORVALUNE_SERVE_BOARD: join(build, 'bench', 'orvalune-serve-board'),
  });
  const results = JSON.parse(readFileSync(out, 'utf8'));
  for (const project of [results.demo, results.large]) {
    project.open = summarise(project.open);
    project.toggle = summarise(project.toggle);
  }
  return results;
}

// The delivered app's start in Chromium, phase by phase (bench/startup/trace.bench.ts).
async function startupTrace() {
  const out = join(work, 'trace.json');
  await run('npx', ['playwright', 'test', '-c', 'bench/playwright.config.ts', 'bench/startup/'], {
    ORVALUNE_BENCH_TRACE_OUT: out,
    ORVALUNE_SERVE: join(build, 'orvalune-serve'),
  });
  const runs = JSON.parse(readFileSync(out, 'utf8'));
  for (const phases of runs) {
    const busy = Object.entries(phases)
      .filter(([name]) => name !== 'firstPaint')
      .reduce((sum, [, time]) => sum + time, 0);
    phases.waiting = phases.firstPaint - busy;
  }
  const names = new Set(runs.flatMap((phases) => Object.keys(phases)));
  return Object.fromEntries(
    [...names].map((name) => [name, summarise(runs.map((phases) => phases[name] ?? 0))]),
  );
}

function strippedBytes(executable) {
  const stripped = join(work, 'stripped');
  const result = spawnSync('strip', ['-o', stripped, executable]);
  if (result.status !== 0) throw new Error(`strip ${executable}: ${result.stderr}`);
  return statSync(stripped).size;
}

function sizes() {
  return {
    host: strippedBytes(join(build, executable)),
    floor: strippedBytes(join(build, 'bench', 'orvalune-floor')),
  };
}

// --- The table -------------------------------------------------------------------------

const rows = [];
const row = (figure, ours, baseline, ratio, goal) =>
  rows.push([figure, ours, baseline, ratio, goal]);
const section = (title) => rows.push([title]);

const number = (value, digits = 0) =>
  value.toLocaleString('en-US', { minimumFractionDigits: digits, maximumFractionDigits: digits });
const spread = ({ median, min, max }, digits = 0) =>
  `${number(median, digits)} (${number(min, digits)}–${number(max, digits)})`;
const times = (value) => `${number(value, 2)}×`;
const verdict = (met, goal) => `${goal} ${met ? 'met' : 'MISSED'}`;
const kB = (bytes) => `${number(bytes / 1000, 1)} kB`;

function print() {
  const header = ['figure', 'this program', 'baseline (same run)', 'ratio', 'goal'];
  const widths = header.map((title, column) =>
    Math.max(title.length, ...rows.filter((r) => r.length > 1).map((r) => r[column].length)),
  );
  const line = (cells) => cells.map((cell, column) => cell.padEnd(widths[column])).join('  ');
  console.log(line(header));
  console.log(widths.map((width) => '-'.repeat(width)).join('  '));
  for (const cells of rows) console.log(cells.length === 1 ? `\n${cells[0]}` : line(cells));
}

try {
  progress('serving');
  const { served, stored, saving } = await serving();
  progress('host commands in the real window');
  const display = await startDisplay();
  const roundTrip = await commandRoundTrip(display).finally(() => display.stop());
  progress(`start-up, ${runs} runs of each program`);
  const startup = await measureStartup({
    programs: {
      host: join(build, 'orvalune-probe'),
      unsandboxed: {
        binary: join(build, 'orvalune-probe'),
        env: { ORVALUNE_PROBE_WITHOUT_SANDBOX: '1' },
      },
      marked: join(build, 'bench', 'orvalune-marked'),
      screen: join(build, 'bench', 'orvalune-static-screen'),
      floor: join(build, 'bench', 'orvalune-floor'),
    },
    runs,
    hostRequestPath: `/assets/${executable}-icon.svg`,
    floorRequestPath: '/main.js',
  });
  progress('start-up in Chromium, traced');
  const traced = await startupTrace();
  const withBoard = existsSync(boardBench);
  if (withBoard) progress('board at scale in Chromium');
  const scale = withBoard ? await board() : undefined;
  const size = sizes();
  progress('the Windows program and its installers, stripped and as linked');
  const windows = windowsSizes(root, executable, work);

  section('1. Start-up, process start to first render of App (ms)');
  const { host, unsandboxed, marked, screen, floor } = startup;
  const startupRatio = host.total.median / screen.total.median;
  row(
    'to first render, vs the first screen without script',
    spread(host.total),
    spread(screen.total),
    times(startupRatio),
    verdict(startupRatio <= 1.1, '<= 1.10'),
  );
  row(
    'to first render, vs the floor program',
    spread(host.total),
    spread(floor.total),
    times(host.total.median / floor.total.median),
    '-',
  );
  const sandboxRatio = host.total.median / unsandboxed.total.median;
  row(
    "to first render, vs its web process outside WebKitGTK's sandbox",
    spread(host.total),
    spread(unsandboxed.total),
    times(sandboxRatio),
    verdict(sandboxRatio <= 1.05, '<= 1.05'),
  );
  row(
    '  navigation start to first render',
    spread(host.inPage),
    spread(screen.inPage),
    times(host.inPage.median / screen.inPage.median),
    '-',
  );
  row(
    '  process start to navigation start',
    spread(host.navigationStart),
    spread(floor.navigationStart),
    times(host.navigationStart.median / floor.navigationStart.median),
    '-',
  );
  row('  entry document received', spread(host.document), spread(screen.document), '-', '-');
  row(
    '  script fetched and run, to the first commit (none in the first screen)',
    spread(host.contentLoaded),
    spread(screen.contentLoaded),
    '-',
    '-',
  );
  row(
    '  first screen styled, laid out and painted',
    spread(host.firstPaint),
    spread(screen.firstPaint),
    '-',
    '-',
  );
  section('   The app built with marks (ms): its start after the entry document, phase by phase');
  row('  to first render, with the marks', spread(marked.total), spread(screen.total), '-', '-');
  for (const [figure, key] of [
    ['  script fetched, parsed and compiled', 'scriptLoad'],
    ['  imported modules evaluated', 'evaluation'],
    ["  entry module: stored theme, React's first render to its commit", 'firstRender'],
    ['  style and layout of the first screen', 'styleAndLayout'],
    ['  painted (first contentful paint)', 'paint'],
  ]) {
    row(figure, spread(marked[key], 1), '-', '-', '-');
  }
  section(
    "   The same start in Chromium (ms, orvalune-serve): the main thread's time by what it did",
  );
  for (const [figure, key] of [
    ['  entry document to first contentful paint', 'firstPaint'],
    ['  document and style sheet parsed', 'document'],
    ['  script compiled', 'compile'],
    ['  script run: modules, then the first render', 'script'],
    ['  style recalculated', 'style'],
    ['  layout', 'layout'],
    ['  paint', 'paint'],
    ['  other work of the main thread', 'other'],
    ['  waiting (network, other threads, the next frame)', 'waiting'],
  ]) {
    row(figure, spread(traced[key], 1), '-', '-', '-');
  }

  section('2. Serving (ns per request), serveAppRequest vs Brotli decoding alone');
  for (const { key, serve, decode } of served) {
    const ratio = serve.median / decode.median;
    const goal = key.endsWith('.js') ? verdict(ratio <= 1.1, '<= 1.10') : '-';
    row(key, spread(serve), spread(decode), times(ratio), goal);
  }
  row(
    'scheme path, requests/s (icon vs floor script)',
    number(host.requestsPerSecond),
    number(floor.requestsPerSecond),
    times(host.requestsPerSecond / floor.requestsPerSecond),
    '-',
  );

  if (scale) {
    section('3. Board at scale in Chromium (ms), 10,000-card project vs the demonstration project');
    const { large, demo } = scale;
    const toggleRatio = large.toggle.median / demo.toggle.median;
    row(
      'completion button to next paint',
      spread(large.toggle, 1),
      spread(demo.toggle, 1),
      times(toggleRatio),
      verdict(toggleRatio <= 2, '<= 2'),
    );
    const perCard = ((large.open.median - demo.open.median) / (large.cards - demo.cards)) * 1000;
    row(
      'opening the project to first paint',
      spread(large.open),
      spread(demo.open, 1),
      times(large.open.median / demo.open.median),
      `reported: ${number(perCard, 1)} µs per card`,
    );
  }

  section('4. Host commands');
  const tripRatio = roundTrip.echo.median / roundTrip.fetched.median;
  row(
    `no-op command round trip in the window (µs, ${roundTrip.bytes} B), vs a fetch of ${roundTrip.size} B`,
    spread(roundTrip.echo),
    spread(roundTrip.fetched),
    times(tripRatio),
    verdict(tripRatio <= 1.5, '<= 1.50'),
  );
  const saveRatio = saving.saveAs.median / saving.ofstream.median;
  row(
    'file.saveAs of 512 KiB without the dialog (µs), vs std::ofstream',
    spread(saving.saveAs),
    spread(saving.ofstream),
    times(saveRatio),
    verdict(saveRatio <= 2, '<= 2'),
  );
  // Its two large parts, each alone against the same baseline.
  row(
    '  the JSON library parsing the message alone',
    spread(saving.parse),
    spread(saving.ofstream),
    times(saving.parse.median / saving.ofstream.median),
    '-',
  );
  row(
    '  the atomic write alone (flushed to the disk, renamed)',
    spread(saving.atomic),
    spread(saving.ofstream),
    times(saving.atomic.median / saving.ofstream.median),
    '-',
  );

  section('5. Sizes and memory: each file as the executable carries it, vs as built');
  // The demonstration board's budgets, for its script module and style sheet.
  const budget = ({ key, bytes }) => {
    if (key.endsWith('.js')) {
      return `${verdict(bytes <= 75_000, '<= 75 kB')}; goal 65 kB ${bytes <= 65_000 ? 'met' : 'MISSED'}`;
    }
    return key.endsWith('.css') ? verdict(bytes <= 5_000, '<= 5 kB') : '-';
  };
  for (const file of stored) {
    row(
      `${file.key} (${file.storage === 'raw' ? 'as it is' : 'Brotli 11'})`,
      kB(file.bytes),
      kB(file.size),
      times(file.bytes / file.size),
      budget(file),
    );
  }
  row(
    'stripped host with its bundle (floor program)',
    kB(size.host),
    kB(size.floor),
    '-',
    verdict(size.host <= 1_500_000, '<= 1.5 MB'),
  );
  if (windows) {
    // What the user downloads and installs, against the same with the debugging data.
    for (const [figure, { shipped, unstripped }] of [
      [`Windows ${executable}.exe as installed, stripped (as linked)`, windows.exe],
      ['Windows MSI installer (with the program as linked)', windows.msi],
      ['Windows NSIS installer (with the program as linked)', windows.setup],
    ]) {
      row(figure, kB(shipped), kB(unstripped), times(shipped / unstripped), '-');
    }
  } else {
    row('Windows program and installers', 'no Windows build (make windows-package)', '-', '-', '-');
  }
  row(
    'resident memory, host process (MiB)',
    spread(host.programMiB, 1),
    spread(floor.programMiB, 1),
    times(host.programMiB.median / floor.programMiB.median),
    '-',
  );
  row(
    "resident memory, web view's processes (MiB)",
    spread(host.helpersMiB, 1),
    spread(floor.helpersMiB, 1),
    times(host.helpersMiB.median / floor.helpersMiB.median),
    '-',
  );

  print();
} finally {
  rmSync(work, { recursive: true, force: true });
}
