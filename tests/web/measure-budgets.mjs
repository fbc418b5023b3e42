// Measures the web build's budgets in headless Chromium (SwiftShader): what a first visit
// transfers, when the first frame is drawn after navigation, and the game's frame rate
// during the opening effects, at a phone's size at pixel ratios 1 and 2. Prints a table and
// writes it as JSON. Figures, not pass/fail: scripts/measure-web-budgets.sh runs it.
//   node measure-budgets.mjs WEB_DIR OUT.json [RUNS]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { serve } from './serve.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');
const [webDir, outFile, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 3);
const executablePath = process.env.SP_CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-quic', '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])];
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const server = await serve(webDir);
const browser = await chromium.launch({ executablePath, args, headless: true });
const url = `http://127.0.0.1:${server.port}/index.html?seed=1`;
const result = { files: {}, runs };

for (const f of fs.readdirSync(webDir).filter((n) => /^index\./.test(n))) {
  const bytes = fs.readFileSync(path.join(webDir, f));
  result.files[f] = { bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
}

async function visit(scale) {
  const context = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: scale, hasTouch: true });
  const page = await context.newPage();
  server.resetCount();
  await page.goto(url);
  await page.evaluate(() => window.sortpuzzle.ready);
  const firstFrameMs = await page.evaluate(() => window.sortpuzzle.firstFrameMs);
  const transfer = server.bytesSent();
  // A player looks at the board a moment before tapping Start; the page settles how many
  // pixels it draws meanwhile (a device that cannot keep up draws fewer).
  await page.waitForTimeout(3000);
  const r = await page.evaluate(() => window.sortpuzzle.report());
  const start = r.buttons.find((b) => b.name === 'Start');
  await page.touchscreen.tap(start.screen[0], start.screen[1]);
  await page.waitForTimeout(200);
  const a = await page.evaluate(() => [window.sortpuzzle.report().frame, performance.now()]);
  await page.waitForTimeout(2000);
  const b = await page.evaluate(() => [window.sortpuzzle.report().frame, performance.now()]);
  const drawn = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return c.width / c.clientWidth;
  });
  await context.close();
  return { firstFrameMs, transfer, fps: ((b[0] - a[0]) * 1000) / (b[1] - a[1]), drawn };
}

for (const scale of [1, 2]) {
  const samples = [];
  for (let i = 0; i < runs; ++i) samples.push(await visit(scale));
  result[`ratio${scale}`] = {
    firstFrameMs: median(samples.map((s) => s.firstFrameMs)),
    firstFrameMsWorst: Math.max(...samples.map((s) => s.firstFrameMs)),
    transferBytes: median(samples.map((s) => s.transfer)),
    openingFps: median(samples.map((s) => s.fps)),
    openingFpsWorst: Math.min(...samples.map((s) => s.fps)),
    drawnPixelRatio: median(samples.map((s) => s.drawn)),
  };
}
await browser.close();
await server.close();
fs.writeFileSync(outFile, JSON.stringify(result, null, 2) + '\n');
const mib = (n) => (n / 1048576).toFixed(2) + ' MiB';
for (const [f, s] of Object.entries(result.files)) console.log(`${f.padEnd(12)} ${mib(s.bytes)} (gzip ${mib(s.gzip)})`);
for (const scale of [1, 2]) {
  const m = result[`ratio${scale}`];
  console.log(`412x915 at pixel ratio ${scale}: first visit ${mib(m.transferBytes)}, first frame ${m.firstFrameMs.toFixed(0)} ms ` +
              `(worst ${m.firstFrameMsWorst.toFixed(0)}), opening effects ${m.openingFps.toFixed(1)} fps (worst ${m.openingFpsWorst.toFixed(1)}), ` +
              `drawn at ${m.drawnPixelRatio.toFixed(2)} pixels per CSS pixel`);
}
