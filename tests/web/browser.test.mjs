// The web build in a real browser (Debian's Chromium, headless, WebGL 2 on SwiftShader),
// driven by playwright-core: the page loads and draws, a tap on Start and taps on the jars
// (at the points the page's report gives) play the two-jar level to its clear popup, a hidden
// tab pauses and a shown one resumes, the stage number survives a reload, and a landscape
// window keeps the portrait play area. Screenshots and the measured figures (transfer, first
// frame, frame rate) go to the output folder.
//
//   SP_WEB_DIR      the built page (build/web)
//   SP_WEB_OUT      where screenshots and budgets.json go (build/browser-test/out)
//   SP_CHROMIUM     the browser (default: chromium on PATH)
//   NODE_PATH       must reach playwright-core (scripts/run-browser-test.sh installs it)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { serve } from './serve.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const webDir = process.env.SP_WEB_DIR;
const outDir = process.env.SP_WEB_OUT;
assert.ok(webDir && fs.existsSync(path.join(webDir, 'index.html')), 'SP_WEB_DIR must hold index.html');
assert.ok(outDir, 'SP_WEB_OUT must be set');
fs.mkdirSync(outDir, { recursive: true });

function chromiumPath() {
  if (process.env.SP_CHROMIUM) return process.env.SP_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
}

// WebGL 2 on SwiftShader at 60 frames a second, nothing reaching out of the machine.
const chromiumArgs = [
  '--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-quic',
  ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
];

// The two-jar level of docs/qa/two-jar-level.json: three moves clear it.
const twoJars = '?seed=1&deal=1,1,1,2;2,2,2,1;;;;;;;;;;;;';
const phone = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };

const report = (page) => page.evaluate(() => window.sortpuzzle.report());
const events = (r, type) => r.events.filter((e) => e.type === type);
const button = (r, name) => r.buttons.find((b) => b.name === name);

async function waitForReport(page, what, check, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const r = await report(page);
    if (r && check(r)) return r;
    if (Date.now() > until) assert.fail(`timed out waiting for ${what}; last report: ${JSON.stringify(r).slice(0, 800)}`);
    await page.waitForTimeout(100);
  }
}

// The cannon shoots the jars to their places and the candies drop in: about 5 s of game time,
// after which taps go to where the jars stand. Waited for in game time, not frames: a frame
// counts the real time since the last one (at most 0.1 s), so the opening lasts as long on a
// machine that draws 12 frames a second as on one that draws 60.
const openingSeconds = 5.5;
const waitForOpening = (page, started) =>
  waitForReport(page, 'the opening to end', (x) => x.time > started.time + openingSeconds, 60000);

// The game's frames per second of wall time over `ms`, from the report's frame count.
async function frameRate(page, ms) {
  const a = await page.evaluate(() => [window.sortpuzzle.report().frame, performance.now()]);
  await page.waitForTimeout(ms);
  const b = await page.evaluate(() => [window.sortpuzzle.report().frame, performance.now()]);
  return ((b[0] - a[0]) * 1000) / (b[1] - a[1]);
}

// A hidden tab as the page sees one: headless Chromium keeps every tab visible, so the
// document says it is hidden and tells its listeners, as the browser would.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const budgets = {};
let server, browser;

test('the web build in a browser', { timeout: 300000 }, async (t) => {
  server = await serve(webDir);
  browser = await chromium.launch({ executablePath: chromiumPath(), args: chromiumArgs, headless: true });
  const context = await browser.newContext(phone);
  // What the loading card said, from the start of each load.
  await context.addInitScript(() => {
    window.__loadingTexts = [];
    document.addEventListener('DOMContentLoaded', () => {
      const text = document.getElementById('loading-text');
      if (!text) return;
      new MutationObserver(() => window.__loadingTexts.push(text.textContent))
        .observe(text, { childList: true, characterData: true, subtree: true });
    });
  });
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  const url = `http://127.0.0.1:${server.port}/index.html`;
  t.after(async () => {
    budgets.wasmBytes = fs.statSync(path.join(webDir, 'index.wasm')).size;
    fs.writeFileSync(path.join(outDir, 'budgets.json'), JSON.stringify(budgets, null, 2) + '\n');
    console.log(`budgets: ${JSON.stringify(budgets)}`);
    await browser.close();
    await server.close();
  });

  await t.test('the page loads, shows its progress and draws a first frame', async () => {
    server.resetCount();
    await page.goto(url + twoJars);
    await page.evaluate(() => window.sortpuzzle.ready);
    budgets.firstFrameMs = await page.evaluate(() => window.sortpuzzle.firstFrameMs);
    budgets.firstVisitBytes = server.bytesSent();
    assert.ok(await page.locator('#loading').isHidden(), 'the loading card goes once the game draws');
    const texts = await page.evaluate(() => window.__loadingTexts);
    assert.ok(texts.some((x) => /\d+ %/.test(x)), `the card showed the download's progress: ${texts}`);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
    });
    assert.deepEqual([canvas.cssW, canvas.cssH], [412, 915], 'the canvas fills the window');
    assert.deepEqual([canvas.w, canvas.h], [412, 915], 'at one backing pixel per CSS pixel here');
    const r = await report(page);
    assert.equal(r.scene, 'Ingame');
    assert.equal(r.seed, 1);
    assert.equal(r.containers.length, 14);
    assert.deepEqual(r.containers[0].ids, [1, 1, 1, 2]);
    assert.ok(budgets.firstVisitBytes <= 15 * 1024 * 1024, `a first visit moves ${budgets.firstVisitBytes} bytes`);
  });

  await t.test('a tap on Start and taps on the jars play the level to its clear popup', async () => {
    let r = await report(page);
    const start = button(r, 'Start');
    assert.ok(start, 'the Start button is on screen');
    // A phone's browser holds the sound until the player touches the page; headless Chromium
    // lets it play at once, so the test holds it as such a browser would.
    await page.evaluate(() => Promise.all(Object.values(AL.contexts).map((c) => c.audioCtx.suspend())));
    assert.equal(await page.evaluate(() => window.sortpuzzle.audio()), 'suspended');
    await page.touchscreen.tap(start.screen[0], start.screen[1]);
    r = await waitForReport(page, 'Start to go', (x) => !button(x, 'Start'));
    await page.waitForFunction(() => window.sortpuzzle.audio() === 'running', null, { timeout: 5000 });
    budgets.openingFps = await frameRate(page, 1500);  // the opening effects play now
    r = await waitForOpening(page, r);
    // Lift from jar 1, drop into 3; 2 into 1; 3 into 2 (each move waits for the last to land).
    const moves = [[1, 3], [2, 1], [3, 2]];
    for (const [i, [from, to]] of moves.entries()) {
      for (const jar of [from, to]) {
        const p = r.containers[jar - 1].screen;
        await page.touchscreen.tap(p[0], p[1]);
        await page.waitForTimeout(300);
      }
      r = await waitForReport(page, `move ${i + 1} to land`, (x) => events(x, 'drop').length === i + 1 && x.picking === null);
      assert.equal(events(r, 'lift').length, i + 1);
    }
    assert.deepEqual(events(r, 'lift').map((e) => e.container), [1, 2, 3]);
    assert.deepEqual(events(r, 'drop').map((e) => e.container), [3, 1, 2]);
    r = await waitForReport(page, 'the clear popup', (x) => x.clearPopupVisible, 30000);
    assert.equal(events(r, 'cleared').length, 2);
    await page.screenshot({ path: path.join(outDir, 'web-cleared.png') });
  });

  await t.test('a hidden tab pauses the game and its sound; shown again it goes on', async () => {
    const before = await report(page);
    const connects = before.sdk.attribution.filter((c) => c.call === 'Connect').length;
    await setHidden(page, true);
    const hidden = await report(page);
    assert.equal(hidden.applicationPaused, true);
    assert.equal(hidden.feedback.paused, true, 'the game\'s pause holds: time and music stop');
    assert.equal(hidden.feedback.musicPlaying, false);
    assert.notEqual(await page.evaluate(() => window.sortpuzzle.audio()), 'running', 'no sound while hidden');
    await page.waitForTimeout(500);
    assert.equal((await report(page)).frame, hidden.frame, 'no frames while hidden');
    await setHidden(page, false);
    const shown = await waitForReport(page, 'frames again', (x) => x.frame > hidden.frame + 5);
    assert.equal(shown.applicationPaused, false);
    assert.equal(shown.feedback.paused, false);
    assert.ok(shown.time > hidden.time, 'game time goes on');
    assert.ok(shown.sdk.attribution.filter((c) => c.call === 'Connect').length > connects,
              'the game manager connects attribution again on the way back');
  });

  await t.test('the stage number survives a reload', async () => {
    assert.equal((await report(page)).stage, 1, 'a first visit starts at stage 1');
    assert.equal(await page.evaluate(() => window.sortpuzzle.setStage(7)), true);
    await page.waitForFunction(() => window.sortpuzzle.saved(), null, { timeout: 10000 });
    await page.reload();
    await page.evaluate(() => window.sortpuzzle.ready);
    assert.equal((await report(page)).stage, 7);
    assert.equal((await report(page)).seed, 1, 'the address still deals the same board');
  });

  await t.test('a landscape window keeps the portrait play area, centred, and taps still land', async () => {
    await page.setViewportSize({ width: 1280, height: 720 });
    let r = await waitForReport(page, 'the wide layout', (x) => x.containers[0].screen[0] > 400);
    const xs = r.containers.map((c) => c.screen[0]);
    const column = (720 * 640) / 1136;
    assert.ok(Math.min(...xs) > (1280 - column) / 2 && Math.max(...xs) < (1280 + column) / 2,
              `jars within the centred column: ${xs}`);
    const start = button(r, 'Start');
    assert.ok(start && Math.abs(start.screen[0] - 640) < 2, 'Start sits in the middle');
    await page.mouse.click(start.screen[0], start.screen[1]);  // the desktop's mouse
    r = await waitForReport(page, 'Start to go', (x) => !button(x, 'Start'));
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(outDir, 'web-landscape.png') });
  });

  await t.test('without WebGL 2 the page says so and loads nothing more', async () => {
    const bare = await context.newPage();
    await bare.addInitScript(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : real.call(this, kind, ...rest);
      };
    });
    server.resetCount();
    await bare.goto(url);
    await bare.locator('#problem').waitFor({ state: 'visible', timeout: 10000 });
    assert.match(await bare.locator('#problem').innerText(), /WebGL 2/);
    assert.ok(await bare.locator('#loading').isHidden());
    await bare.waitForTimeout(300);
    const page = fs.statSync(path.join(webDir, 'index.html')).size;
    assert.equal(server.bytesSent(), page, 'only the page itself was sent');
    await bare.close();
  });

  await t.test('at a pixel ratio of 2 the canvas draws finer and taps land at CSS points', async () => {
    const sharp = await browser.newContext({ ...phone, deviceScaleFactor: 2 });
    const p2 = await sharp.newPage();
    await p2.goto(url + twoJars);
    await p2.evaluate(() => window.sortpuzzle.ready);
    const ratio = await p2.evaluate(() => {
      const c = document.getElementById('canvas');
      return c.width / c.clientWidth;
    });
    // 2, or less where this machine cannot fill that many pixels at 60 frames a second.
    assert.ok(ratio >= 1 && ratio <= 2, `drawn at ${ratio} pixels per CSS pixel`);
    let r = await report(p2);
    assert.ok(Math.abs(button(r, 'Start').screen[0] - 206) < 1, 'points stay in CSS pixels');
    await p2.touchscreen.tap(...button(r, 'Start').screen);
    r = await waitForReport(p2, 'Start to go', (x) => !button(x, 'Start'));
    r = await waitForOpening(p2, r);
    const jar = r.containers[0].screen;
    await p2.touchscreen.tap(jar[0], jar[1]);
    await waitForReport(p2, 'a lift from jar 1', (x) => events(x, 'lift').some((e) => e.container === 1));
    await sharp.close();
  });

  await t.test('a board or a seed the game cannot use is said on the page', async () => {
    const bad = await context.newPage();
    await bad.goto(url + '?deal=1,1,1,1,1');  // five sweets in a jar of four: the level's error card
    await bad.evaluate(() => window.sortpuzzle.ready);
    const r = await report(bad);
    assert.equal(r.scene, 'LoadErrorCard', 'the level fails as natively, through its exception');
    assert.ok(button(r, 'Reload'), 'with its Reload button');
    await bad.goto(url + '?seed=99999999999999999999');  // past 64 bits: the command line refuses it
    await bad.locator('#problem').waitFor({ state: 'visible', timeout: 20000 });
    assert.match(await bad.locator('#problem').innerText(), /cannot start[\s\S]*--seed/);
    await bad.close();
  });

  await t.test('the page of a fresh start, for the docs', async () => {
    await page.setViewportSize({ width: 412, height: 915 });
    await page.goto(url + '?seed=3');
    await page.evaluate(() => window.sortpuzzle.ready);
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(outDir, 'web-page.png') });
    assert.deepEqual(problems, [], 'no errors on the page');
  });

  // The same seed gives the same board, par and counts in the browser as in the native game
  // (the random draws, the deal and the solver's expansion-budgeted par are the platform's
  // own work on both). Needs the native game of the dev build (scripts/run-tests.sh builds it
  // first; SP_NATIVE_GAME names another).
  await t.test('a seed deals the same board and par as the native game', async (st) => {
    const game = process.env.SP_NATIVE_GAME || path.resolve('build/dev/app/sortpuzzle');
    if (!fs.existsSync(game)) {
      st.skip(`no native game at ${game}`);
      return;
    }
    const out = path.join(outDir, 'native-seed-3.json');
    execFileSync(game, ['--headless', '--scene', 'Ingame', '--seed', '3', '--frames', '120', '--report', out],
                 { env: { ...process.env, SP_CONTENT_DIR: path.resolve('content') }, stdio: 'ignore' });
    const native = JSON.parse(fs.readFileSync(out, 'utf8'));
    const fresh = await browser.newContext(phone);  // nothing saved by the subtests above
    const p = await fresh.newPage();
    await p.goto(url + '?seed=3');
    await p.evaluate(() => window.sortpuzzle.ready);
    // 120 frames and the par's search in slices: a busy 2-core machine draws a dozen frames a
    // second, so this waits as long as the opening's subtests do.
    const web = await waitForReport(p, 'the par', (x) => x.par !== null && x.frame >= 120, 60000);
    await fresh.close();
    const board = (r) => ({ seed: r.seed, scene: r.scene, stage: r.stage, coins: r.coins, moves: r.moves,
                            par: r.par, parOptimal: r.parOptimal, ids: r.containers.map((c) => c.ids) });
    assert.notEqual(native.par, null, 'the native game found its par within 120 frames');
    assert.deepEqual(board(web), board(native));
  });

});
