// The web build in a real browser, played as a new player on a phone plays it: Debian's chromium,
// headless, opens the built page served on 127.0.0.1; the start screen draws; taps (touch events
// and mouse clicks through the DevTools protocol) go through Challenge, "Beginner", the set 1-75
// and puzzle 1, close its first-visit help and play its stored solution on the pushers' cells, to
// the win panel with three stars and the first solve's 250 gold. The page is reloaded as soon as
// the panel shows: puzzle 1 is solved with its stars and the gold kept. The browser's back
// gesture goes back a screen; a hint on puzzle 2 (the solver in its worker) marks a pusher for 25
// gold; the browser is closed at once and started again on the same profile, on a high-DPI
// phone-sized page: the progress and the gold are there, the canvas fills the page at device
// pixels. Every check reads the game's own UI dump (its capture request, through the page's file
// system); each step's screenshot is kept.
//
// It prints the figures of the build: the download (raw and gzip), the time to the first frame,
// the frame times while pieces move, and the memory; they also go to <out>/figures.txt and .json.
//
// Usage: node e2e.mjs --site DIR --levels DIR --out DIR
//   --site    the built web files (index.html and what it loads)
//   --levels  the level folders the build packs (the stored solution is read from them)
//   --out     where screenshots/, the browser profile, the console and game logs and figures.json go
// PUSHERS_CHROMIUM names the browser when it is not `chromium` on PATH; PUSHERS_WEB_MODULES the
// folder holding node_modules/playwright-core when it is not beside this file.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import { parseArgs } from 'node:util';

import { launch } from './lib/browser.mjs';
import * as d from './lib/dump.mjs';
import { downloadSize, memory, mib } from './lib/figures.mjs';
import { GamePage } from './lib/game_page.mjs';
import { readLevel } from './lib/levels.mjs';
import { isGold, pictureFacts } from './lib/pictures.mjs';
import { frameFigures, installProbes } from './lib/probes.mjs';
import { serve } from './lib/serve.mjs';

const { values: args } = parseArgs({
  options: { site: { type: 'string' }, levels: { type: 'string' }, out: { type: 'string' } },
});
for (const name of ['site', 'levels', 'out']) if (!args[name]) throw new Error(`--${name} is required`);
const site = path.resolve(args.site);
const out = path.resolve(args.out);
const shots = path.join(out, 'screenshots');
const profile = path.join(out, 'profile');
// The capture folder in the page's file system, when not <the folder of pushers.log>/captures.
const captureDir = process.env.PUSHERS_WEB_CAPTURE_DIR ?? null;
// How long frames are recorded after each tap of the solution: the pieces' whole motion.
const motionMs = 2000;

// What an earlier run left; the rest of <out> (the installed driver) is the caller's.
for (const old of [shots, profile, path.join(out, 'figures.json'), path.join(out, 'figures.txt')])
  fs.rmSync(old, { recursive: true, force: true });
for (const log of fs.existsSync(out) ? fs.readdirSync(out) : [])
  if (/^(console|pushers)-.*\.log$/.test(log)) fs.rmSync(path.join(out, log));
fs.mkdirSync(shots, { recursive: true });

const figures = {};
const level = readLevel(path.join(args.levels, 'Beginner', '1.txt'));
let server;
let session = null;  // { context, page, game, cdp, errors }
let failed = false;

// Opens the game in a browser on the test's profile, in a page of `screen`'s size in CSS pixels
// and device pixels per CSS pixel; `label` names its console log.
async function open(label, screen = { width: 540, height: 960, scale: 1 }) {
  const context = await launch(profile, screen);
  await context.addInitScript(installProbes);
  const page = context.pages()[0] ?? (await context.newPage());
  const log = fs.createWriteStream(path.join(out, `console-${label.split(',')[0]}.log`));
  const errors = [];
  page.on('console', (m) => log.write(`${m.type()}: ${m.text()}\n`));
  page.on('pageerror', (e) => {
    errors.push(e.message);
    log.write(`pageerror: ${e.stack ?? e.message}\n`);
  });
  page.on('crash', () => errors.push('the page crashed'));
  const cdp = await context.newCDPSession(page);
  const game = new GamePage(page, { shots, captureDir });
  session = { context, page, game, cdp, errors, log, label: label.split(',')[0] };
  await page.goto(server.url);
  await ready(label);
  return session;
}

// Waits for the game's first frame in the page just opened or reloaded; `label` names its figure.
async function ready(label) {
  await session.game.ready();
  figures.firstFrameMs ??= {};
  figures.firstFrameMs[label] = await session.page.evaluate(() => window.__pushersProbes.firstFrameMs);
}

// Keeps the game's own log of the page as <out>/pushers-<label>.log.
async function keepGameLog() {
  fs.writeFileSync(path.join(out, `pushers-${session.label}.log`), await session.game.logText());
}

async function close() {
  if (!session) return;
  await keepGameLog();
  await session.context.close();
  session.log.end();
  session = null;
}

// From the start screen through Challenge and "Beginner" to the set list; the difficulty list's
// dump too. `touch` taps Challenge with a finger instead of the mouse.
async function openBeginnerSets(run, { touch = false } = {}) {
  const { game } = session;
  const start = await game.waitFor(
    `${run}-01-start`,
    (x) => x.scene === 'StartScene' && d.shown(x, 'Canvas/btnChallenger'),
  );
  start.readyMs = await session.page.evaluate(() => performance.now());
  assert.equal(d.textOf(start.dump, 'Canvas/Title'), 'PUSHERS');
  const challenge = d.middleOf(d.element(start.dump, 'Canvas/btnChallenger'));
  await (touch ? game.tap(start.dump, challenge) : game.click(start.dump, challenge));

  const difficulties = await game.waitFor(
    `${run}-02-difficulties`,
    (x) => x.scene === 'SelectMap' && d.buttonShowing(x, 'txtNameMode', 'BEGINNER') !== null,
    d.gridPose,
  );
  await game.click(difficulties.dump, d.middleOf(d.buttonShowing(difficulties.dump, 'txtNameMode', 'BEGINNER')));
  const sets = await game.waitFor(
    `${run}-03-sets`,
    (x) => d.textOf(x, 'Canvas/_txtTop') === 'Select puzzle set' && d.buttonShowing(x, 'txtNameMode', '1-75') !== null,
    d.gridPose,
  );
  return { start, difficulties, sets };
}

async function openFirstSet(run, sets) {
  const { game } = session;
  await game.click(sets.dump, d.middleOf(d.buttonShowing(sets.dump, 'txtNameMode', '1-75')));
  return game.waitFor(
    `${run}-04-puzzles`,
    (x) =>
      d.textOf(x, 'Canvas/_txtTop') === 'Select puzzle' &&
      d.buttonShowing(x, 'txtLevel', '1') !== null &&
      d.buttonShowing(x, 'txtLevel', '75') !== null,
    d.gridPose,
  );
}

// Whether the stars of `button` (a puzzle button of the grid) are drawn gold in the screenshot.
async function starsDrawnGold(step, button) {
  const points = [];
  for (let s = 1; s <= 3; ++s)
    points.push(await session.game.pagePoint(step.dump, d.middleOf(d.partOf(step.dump, button, `StarPanel/Star${s}`))));
  const facts = await pictureFacts(session.page, step.png, points);
  return facts.points.map(isGold);
}

// Each step runs only while every step before it passed: a game left on the wrong screen would
// only add failures that say nothing new.
function step(name, body) {
  test(name, async (t) => {
    if (failed) return t.skip('an earlier step failed');
    try {
      await body(t);
    } catch (e) {
      failed = true;
      throw e;
    }
  });
}

test.before(async () => {
  server = await serve(site);
});
// The figures as lines of text.
function figureLines(f) {
  const ms = (v) => (v === null || v === undefined ? 'n/a' : `${v.toFixed(1)} ms`);
  const spread = (s) => (s ? `median ${ms(s.median)}, p95 ${ms(s.p95)}, max ${ms(s.max)}` : 'n/a');
  const lines = ['figures of the web build:'];
  if (f.download) {
    lines.push(`  download: ${mib(f.download.gzip)} gzip (${mib(f.download.bytes)} as stored)`);
    for (const file of f.download.files) lines.push(`    ${file.file}: ${file.gzip} B gzip, ${file.bytes} B`);
  }
  for (const [label, at] of Object.entries(f.firstFrameMs ?? {}))
    lines.push(`  first frame (${label}): ${ms(at)} after navigation start`);
  if (f.startScreenMs !== undefined)
    lines.push(`  start screen read back (first visit): ${ms(f.startScreenMs)} after navigation start`);
  if (f.motion) {
    lines.push(`  while pieces move (${f.motion.frames} frames): work per frame ${spread(f.motion.work)}`);
    lines.push(`    frame interval ${spread(f.motion.interval)}`);
  }
  if (f.memory) {
    const m = f.memory;
    lines.push(
      `  memory at the win: WebAssembly ${mib(m.wasm)}, JS heap ${mib(m.jsHeapUsed)} used of ${mib(m.jsHeapTotal)}`,
    );
  }
  lines.push(`  screenshots: ${shots}`);
  return lines.join('\n') + '\n';
}

test.after(async () => {
  await close();
  await server?.close();
  fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2));
  const text = figureLines(figures);
  fs.writeFileSync(path.join(out, 'figures.txt'), text);
  process.stdout.write(text);
});

step('the download is measured', () => {
  figures.download = downloadSize(site);
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no index.html in ${site}`);
  assert.ok(figures.download.files.some((f) => f.file.endsWith('.wasm')), 'no .wasm in the built files');
});

step('the stored solution of Beginner 1 earns three stars', () => {
  assert.ok(level.solution.length > 0);
  assert.ok(level.solution.length <= level.budget);
});

step('the start screen draws', async () => {
  await open('run1, first visit');
  session.first = await openBeginnerSets('run1', { touch: true });
  const { start } = session.first;
  figures.startScreenMs = start.readyMs;
  const facts = await pictureFacts(session.page, start.png);
  assert.ok(facts.colours > 16, `the start screen shows only ${facts.colours} colours`);
});

step('a new player sees only Beginner open, nothing solved and no gold', () => {
  const { difficulties, sets } = session.first;
  const beginner = d.buttonShowing(difficulties.dump, 'txtNameMode', 'BEGINNER');
  assert.equal(d.partText(difficulties.dump, beginner, 'DetailsPanel/txtStar'), '0/450');
  assert.equal(d.textOf(difficulties.dump, 'Canvas/txtGold'), '0');
  const practice = d.buttonShowing(difficulties.dump, 'Text', 'PRACTICE');
  assert.ok(practice && !d.clickable(practice), 'Practice is not locked');
  assert.ok(d.buttonShowing(sets.dump, 'txtNameMode', '76-150'));
});

step('puzzle 1 is won with three stars and 250 gold by taps on the pushers', async () => {
  const { game, page } = session;
  const puzzles = await openFirstSet('run1', session.first.sets);
  const first = d.buttonShowing(puzzles.dump, 'txtLevel', '1');
  assert.equal(d.litStars(puzzles.dump, first), 0);
  assert.deepEqual(await starsDrawnGold(puzzles, first), [false, false, false]);
  await game.tap(puzzles.dump, d.middleOf(first));

  const help = await game.waitFor(
    'run1-05-help',
    (x) => x.scene === 'GameScene' && d.shown(x, 'Canvas/ExitPanel/btnClose') && d.hidden(x, 'Canvas/FateOut'),
  );
  assert.equal(d.textOf(help.dump, 'Canvas/txtNamelevel'), 'Beginner');
  assert.equal(d.textOf(help.dump, 'Canvas/txtLevel'), 'Puzzle 1');
  await game.click(help.dump, d.middleOf(d.element(help.dump, 'Canvas/ExitPanel/btnClose')));

  let board = await game.waitFor(
    'run1-06-puzzle1',
    (x) => d.hidden(x, 'Canvas/ExitPanel') && x.timeScale === 1,
    d.boardPose,
  );
  assert.equal(d.textOf(board.dump, 'Canvas/txtMoves'), 'Moves:0');

  // Each tap with a finger on its pusher once the board is at rest; the frames of the motion that
  // follows are recorded (no capture is asked for meanwhile: writing a PNG is not play).
  const frames = [];
  for (const [i, cell] of level.solution.entries()) {
    const pusher = d.pusherOn(board.dump, cell);
    assert.ok(pusher, `no pusher on cell ${cell.x},${cell.y} for tap ${i + 1}`);
    await page.evaluate(() => {
      window.__pushersProbes.frames = [];
      window.__pushersProbes.recording = true;
    });
    await game.tap(board.dump, { x: pusher.window[0], y: pusher.window[1] });
    await new Promise((r) => setTimeout(r, motionMs));
    frames.push(...(await page.evaluate(() => {
      window.__pushersProbes.recording = false;
      return window.__pushersProbes.frames;
    })));
    if (i + 1 === level.solution.length) break;
    const moves = `Moves:${i + 1}`;
    board = await game.waitFor(`run1-07-tap${i + 1}`, (x) => d.textOf(x, 'Canvas/txtMoves') === moves, d.boardPose);
  }
  figures.motion = frameFigures(frames);

  const win = await game.waitFor('run1-08-win', (x) => {
    if (!d.shown(x, 'Canvas/WinPanel/btnOK')) return false;
    for (let s = 1; s <= 3; ++s) if ((d.element(x, `Canvas/WinPanel/StarOK${s}`)?.image?.fill ?? 0) < 1) return false;
    return true;
  });
  figures.memory = await memory(page, session.cdp);
  assert.equal(d.textOf(win.dump, 'Canvas/txtMoves'), `Moves:${level.solution.length}`);
  assert.equal(d.textOf(win.dump, 'Canvas/WinPanel/txtGold'), '250');
  assert.equal(d.textOf(win.dump, 'Canvas/Gold/txtYourGoldUnLock'), '250');
  const stars = [];
  for (let s = 1; s <= 3; ++s)
    stars.push(await game.pagePoint(win.dump, d.middleOf(d.element(win.dump, `Canvas/WinPanel/StarOK${s}`))));
  const facts = await pictureFacts(page, win.png, stars);
  assert.deepEqual(facts.points.map(isGold), [true, true, true], 'the win panel\'s stars are not drawn filled');

  assert.deepEqual(session.errors, []);
});

// Puzzle 1 solved with three stars (drawn gold), puzzle 2 open, and `gold`, as `run` shows them;
// the puzzle grid's step.
async function expectProgressKept(run, gold) {
  const { difficulties, sets } = await openBeginnerSets(run);
  const beginner = d.buttonShowing(difficulties.dump, 'txtNameMode', 'BEGINNER');
  assert.equal(d.partText(difficulties.dump, beginner, 'DetailsPanel/txtStar'), '3/450');
  assert.equal(d.textOf(difficulties.dump, 'Canvas/txtGold'), gold);
  const firstSet = d.buttonShowing(sets.dump, 'txtNameMode', '1-75');
  assert.equal(d.partText(sets.dump, firstSet, 'DetailsPanel/txtStar'), '3/225');
  const puzzles = await openFirstSet(run, sets);
  const first = d.buttonShowing(puzzles.dump, 'txtLevel', '1');
  const second = d.buttonShowing(puzzles.dump, 'txtLevel', '2');
  assert.equal(d.litStars(puzzles.dump, first), 3);
  assert.ok(d.clickable(second), 'puzzle 2 is not open');
  assert.equal(d.litStars(puzzles.dump, second), 0);
  assert.equal(d.textOf(puzzles.dump, 'Canvas/txtGold'), gold);
  // The game fills its 9:16 box in the page: the box's lower right quarter (puzzle buttons, the
  // video offer) is drawn too.
  const { offset, scale } = puzzles.dump.window;
  const [width, height] = [1080 * scale, 1920 * scale];
  const quarter = { x: offset[0] + width / 2, y: offset[1] + height / 2, width: width / 2, height: height / 2 };
  const facts = await pictureFacts(session.page, puzzles.png, [], await session.game.pageBox(puzzles.dump, quarter));
  assert.ok(facts.colours > 16, `the lower right quarter of the game shows ${facts.colours} colours: not drawn there`);
  assert.deepEqual(await starsDrawnGold(puzzles, first), [true, true, true]);
  assert.deepEqual(await starsDrawnGold(puzzles, second), [false, false, false]);
  // An open puzzle's face is drawn light: a big plain rectangle, which takes a drawing path of its own.
  const [x, y, w, h] = second.window;
  const corner = await session.game.pagePoint(puzzles.dump, { x: x + w * 0.08, y: y + h * 0.15 });
  const [face] = (await pictureFacts(session.page, puzzles.png, [corner])).points;
  assert.ok(face.r > 200 && face.g > 200 && face.b > 200, `puzzle 2's face is drawn ${JSON.stringify(face)}, not light`);
  return puzzles;
}

// A reload as soon as the win panel shows: the win was committed and its flush to IndexedDB
// started then, and must have held.
step('a reload right after the win keeps it and the gold', async () => {
  await keepGameLog();
  session.label = 'run2';
  await session.page.reload();
  await ready('run2, reloaded');
  session.grid = await expectProgressKept('run2', '250');
  assert.deepEqual(session.errors, []);
});

step("the browser's back gesture is the back key", async () => {
  const { game, page } = session;
  const url = page.url();
  await page.goBack({ waitUntil: 'commit', timeout: 5000 }).catch(() => null);
  const sets = await game.waitFor(
    'run2-05-back',
    (x) => d.textOf(x, 'Canvas/_txtTop') === 'Select puzzle set' && d.buttonShowing(x, 'txtNameMode', '1-75') !== null,
    d.gridPose,
  );
  assert.equal(page.url(), url, 'the back gesture left the page');
  session.grid = await openFirstSet('run2-06', sets);
});

step('a hint on puzzle 2 marks a pusher for 25 gold', async () => {
  const { game, page } = session;
  await game.click(session.grid.dump, d.middleOf(d.buttonShowing(session.grid.dump, 'txtLevel', '2')));
  const board = await game.waitFor(
    'run2-07-puzzle2',
    (x) => x.scene === 'GameScene' && d.textOf(x, 'Canvas/txtLevel') === 'Puzzle 2' && d.hidden(x, 'Canvas/FateOut') &&
      x.timeScale === 1,
    d.boardPose,
  );
  assert.equal(d.textOf(board.dump, 'Canvas/Gold/txtYourGoldUnLock'), '250');
  await page.keyboard.press('h');
  const hinted = await game.waitFor('run2-08-hint', (x) =>
    (x.world ?? []).some((w) => w.name === 'TapMarker') && d.textOf(x, 'Canvas/Gold/txtYourGoldUnLock') === '225',
  );
  const marker = hinted.dump.world.find((w) => w.name === 'TapMarker');
  const cell = { x: Math.round(marker.position[0]), y: Math.round(marker.position[1]) };
  assert.ok(d.pusherOn(hinted.dump, cell), `the hint marks cell ${cell.x},${cell.y}, where no pusher stands`);
  assert.deepEqual(session.errors, []);
});

// The browser closed right after the hint's purchase, and started again on a phone's screen: a
// narrower page than 9:16 at 2.625 device pixels per CSS pixel.
step('the browser closed and started again keeps the progress, on a high-DPI phone screen', async () => {
  await close();
  const phone = { width: 412, height: 915, scale: 2.625 };
  await open('run3, browser restarted', phone);
  await expectProgressKept('run3', '225');
  const canvas = await session.page.evaluate(() => {
    const c = document.querySelector('canvas');
    const box = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: box.width, cssHeight: box.height };
  });
  const cssSize = [canvas.cssWidth, canvas.cssHeight];
  assert.deepEqual(cssSize, [phone.width, phone.height], 'the canvas does not fill the page');
  for (const [pixels, css] of [[canvas.width, phone.width], [canvas.height, phone.height]])
    assert.ok(
      Math.abs(pixels - css * phone.scale) <= 1,
      `the canvas is ${canvas.width} x ${canvas.height} pixels, not the device's`,
    );
  assert.deepEqual(session.errors, []);
});
