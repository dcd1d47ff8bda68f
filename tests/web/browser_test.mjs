// The magazine's page in a real browser (Debian's chromium through
// playwright-core): the start overlay, part of the intro, Escape, CHARTS and
// a menu entry, the wheel, Escape to the closing screen and "read again";
// the scaling, and the in-page message box of a browser without Web Audio.
// Every reader state is compared with the headless capture of the same
// state (tests/web/browser_tour.script): the pixels that are equal in all
// five captures of a state (menu box, text, buttons: everything but the
// cycling bands and the glows), less the ticker line and the music bars,
// must be equal in a screenshot of the canvas.
//
//   node browser_test.mjs SITE_DIR REFERENCE_DIR NODE_MODULES_DIR
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const [siteDir, refDir, modulesDir] = process.argv.slice(2);
if (!modulesDir) {
  console.error('usage: node browser_test.mjs SITE_DIR REFERENCE_DIR NODE_MODULES_DIR');
  process.exit(2);
}
const require = createRequire(path.join(path.resolve(modulesDir), 'x.js'));
const { chromium } = require('playwright-core');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
                '.png': 'image/png' };
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  const ref = url.pathname.startsWith('/ref/');
  const root = ref ? refDir : siteDir;
  const name = path.normalize(decodeURIComponent(ref ? url.pathname.slice(5) : url.pathname)).replace(/^(\.\.[/\\])+/, '');
  const file = path.join(root, name === '/' || name === '.' ? 'index.html' : name);
  fs.readFile(file, (err, data) => {
    if (err) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    res.end(data);
  });
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures += 1;
}

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true });
const errors = [];
try {
  // Canvas at scale 1: page pixels are frame pixels.
  const page = await browser.newPage({ viewport: { width: 800, height: 632 } });
  page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', e => errors.push(String(e)));

  const t0 = Date.now();
  await page.goto(base);
  await page.waitForFunction(() => window.quorveline.phase === 'ready', null, { timeout: 20000 });
  const readyMs = await page.evaluate(() => window.quorveline.readyMs);
  console.log(`page load to the start overlay: ${readyMs.toFixed(0)} ms (navigation start to "click to start"; ${Date.now() - t0} ms seen by the test)`);

  await page.click('#overlay');
  await page.waitForTimeout(2500);  // part of the intro
  const intro = await page.evaluate(() => ({ state: window.quorveline.audioContext.state,
                                               pulled: window.quorveline.samplesPulled,
                                               frames: window.quorveline.frames }));
  check(intro.frames > 20, `the intro runs (${intro.frames} frames)`);
  check(intro.state === 'running', `the audio context runs in the intro (${intro.state})`);
  check(intro.pulled > 0, `the intro tune's device pulled samples (${intro.pulled})`);

  // Frame pixels of a canvas position are page pixels here.
  const at = async (x, y) => {
    const r = await page.evaluate(() => { const b = document.getElementById('screen').getBoundingClientRect();
                                          return { x: b.left, y: b.top, w: b.width }; });
    const s = r.w / 800;
    return [r.x + (x + 0.5) * s, r.y + (y + 0.5) * s];
  };
  // Compares a screenshot of the canvas, as the browser shows it, with the
  // reference captures NAME-1.png ... NAME-5.png.
  const compare = async name => {
    const shot = (await page.locator('#screen').screenshot()).toString('base64');
    return page.evaluate(async ([name, shot]) => {
      const load = src => new Promise((resolve, reject) => {
        const img = new Image();
        img.onload = () => {
          const c = document.createElement('canvas');
          c.width = 800; c.height = 600;
          const g = c.getContext('2d');
          g.drawImage(img, 0, 0);
          resolve(g.getImageData(0, 0, 800, 600).data);
        };
        img.onerror = () => reject(new Error('cannot load ' + src.slice(0, 40)));
        img.src = src;
      });
      const refs = [];
      for (let k = 1; k <= 5; k += 1) refs.push(await load('ref/' + name + '-' + k + '.png'));
      const a = refs[0];
      const screen = await load('data:image/png;base64,' + shot);
      // The ticker line and the bars below it move with every frame and note.
      const moving = i => { const x = (i >> 2) % 800, y = (i >> 2) / 800 | 0; return x >= 144 && x <= 650 && y >= 118 && y <= 150; };
      let still = 0, differ = 0;
      for (let i = 0; i < a.length; i += 4) {
        if (moving(i)) continue;
        if (refs.some(b => a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2])) continue;
        still += 1;
        if (screen[i] !== a[i] || screen[i + 1] !== a[i + 1] || screen[i + 2] !== a[i + 2]) differ += 1;
      }
      return { still, differ };
    }, [name, shot]);
  };
  // The page runs in real time, the reference in frames: wait for the state.
  const expectState = async (name, what) => {
    let r = null;
    for (let i = 0; i < 60; i += 1) {
      r = await compare(name);
      if (r.differ === 0) break;
      await page.waitForTimeout(250);
    }
    check(r.differ === 0 && r.still > 0.85 * 480000,
          `${what}: the static part (${r.still} pixels) equals the headless capture (${r.differ} differ)`);
    await page.locator('#screen').screenshot({ path: path.join(refDir, `browser-${name}.png`) });
  };

  await page.keyboard.press('Escape');
  await page.mouse.move(...await at(640, 580));
  await expectState('editorial', 'the reader opens on the editorial');

  await page.mouse.click(...await at(80, 74));
  await page.waitForTimeout(100);
  await page.mouse.click(...await at(200, 97));
  await page.waitForTimeout(100);
  await page.mouse.move(...await at(640, 580));
  await expectState('chart', 'CHARTS, then a menu entry');
  await page.screenshot({ path: path.join(refDir, 'page-chart.png') });  // the whole page, for the README

  for (let i = 0; i < 3; i += 1) {
    await page.mouse.wheel(0, 100);
    await page.waitForTimeout(50);
  }
  await expectState('wheel', 'three wheel notches down');

  // F5 reaches the magazine and does not reload the page.
  await page.keyboard.press('F5');
  await page.waitForTimeout(300);
  const afterF5 = await page.evaluate(() => ({ runs: window.quorveline.runs, phase: window.quorveline.phase }));
  check(afterF5.runs === 1 && afterF5.phase === 'running', 'F5 stays with the magazine');

  const reader = await page.evaluate(() => ({ state: window.quorveline.audioContext.state,
                                                pulled: window.quorveline.samplesPulled }));
  check(reader.state === 'running' && reader.pulled > intro.pulled,
        `the song's device pulls samples in the reader (${reader.pulled - intro.pulled} since the intro)`);

  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.quorveline.phase === 'closed', null, { timeout: 10000 });
  const closed = await page.evaluate(() => ({ status: window.quorveline.status,
                                                shown: !document.getElementById('closing').hidden }));
  check(closed.status === 0 && closed.shown, `Escape ends the run with status 0 and shows the closing screen`);
  await page.click('#again');
  await page.waitForFunction(() => window.quorveline.frames > 0 && window.quorveline.runs === 2, null, { timeout: 10000 });
  const framesBefore = await page.evaluate(() => window.quorveline.frames);
  await page.waitForTimeout(500);
  const framesAfter = await page.evaluate(() => window.quorveline.frames);
  check(framesAfter > framesBefore, '"read again" starts the magazine anew');

  // Without Web Audio: the tune's device fails to open, the program shows
  // its two "Error" boxes in the page, and the intro goes on after OK.
  const quiet = await browser.newPage({ viewport: { width: 1000, height: 700 } });
  quiet.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
  quiet.on('pageerror', e => errors.push(String(e)));
  await quiet.addInitScript(() => {
    Object.defineProperty(window, 'AudioContext', { value: undefined });
    Object.defineProperty(window, 'webkitAudioContext', { value: undefined });
  });
  await quiet.goto(base);
  await quiet.waitForFunction(() => window.quorveline.phase === 'ready', null, { timeout: 20000 });
  // The largest 4:3 area of 1000 x 668, filtered: not a whole-number scale.
  const scaled = await quiet.evaluate(() => { const c = document.getElementById('screen');
    return { w: c.style.width, h: c.style.height, sharp: c.classList.contains('sharp') }; });
  check(scaled.w === '888px' && scaled.h === '666px' && !scaled.sharp,
        `1000 x 668 shows the picture at 888 x 666, filtered (${scaled.w} x ${scaled.h}, sharp ${scaled.sharp})`);
  await quiet.setViewportSize({ width: 1600, height: 1232 });
  await quiet.waitForTimeout(100);
  const doubled = await quiet.evaluate(() => { const c = document.getElementById('screen');
    return { w: c.style.width, sharp: c.classList.contains('sharp') }; });
  check(doubled.w === '1600px' && doubled.sharp, `1600 x 1200 shows it at scale 2, pixel-sharp (${doubled.w}, ${doubled.sharp})`);
  await quiet.click('#overlay');
  let boxes = 0;
  for (let i = 0; i < 2; i += 1) {
    try {
      await quiet.waitForSelector('#message:not([hidden])', { timeout: 15000 });
    } catch (e) {
      break;
    }
    const box = await quiet.evaluate(() => ({ caption: document.getElementById('message-caption').textContent,
                                             text: document.getElementById('message-text').textContent }));
    if (box.caption === 'Error' && box.text.includes('Web Audio')) boxes += 1;
    await quiet.click('#message-ok');
    await quiet.waitForTimeout(100);
  }
  check(boxes === 2, `without Web Audio, two in-page "Error" boxes with the reason (${boxes})`);
  const f0 = await quiet.evaluate(() => window.quorveline.frames);
  await quiet.waitForTimeout(500);
  const f1 = await quiet.evaluate(() => window.quorveline.frames);
  check(f1 > f0 && await quiet.evaluate(() => document.getElementById('message').hidden),
        `after OK the intro goes on (${f1 - f0} frames in 0.5 s)`);
} finally {
  await browser.close();
  server.close();
}
check(errors.length === 0, `the page's console is free of errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
process.exit(failures === 0 ? 0 : 1);
