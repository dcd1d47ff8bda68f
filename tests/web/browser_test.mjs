// The magazine's page in a real browser (Debian's chromium through
// playwright-core), served gzip-compressed on 127.0.0.1, in four profiles:
//
// - desktop: loading (one request a file, the download's size, the
//   progress), the focus order, the intro by the tune row, Escape, CHARTS
//   and a menu entry, the wheel by distance (a table of events), F5, Escape
//   in full screen, Escape to the closing screen, the songs the page made
//   against the native modules, ten runs without growth, a start clicked
//   during loading;
// - without Web Audio: the scaling, the in-page "Error" boxes closed by
//   Return and Escape without leaving the intro;
// - phone (touch, 390 x 844 and 844 x 390): the upright notice and the HTML
//   edition for phones, tap to start, a tune by touch, tap to leave the
//   intro, a swipe on the Rules page, a tap on HELP right after it, the
//   skin switch by touch;
// - an issue from outside (issue_test.mjs): a dropped folder, a bad zip
//   dropped, the same issue dropped again broken and fixed, the zip
//   reader's refusals, ?issue= with a zip, a broken one, a missing one and
//   another site's;
// - the frame-rate limit off: the reader presents at most 60 frames a second.
//
// Every reader state of the desktop tour is compared with the headless
// capture of the same state (tests/web/browser_tour.script): the pixels that
// are equal in all five captures of a state (menu box, text, buttons:
// everything but the cycling bands and the glows), less the ticker line and
// the music bars, must be equal in a screenshot of the canvas.
//
//   node browser_test.mjs SITE_DIR REFERENCE_DIR NODE_MODULES_DIR NATIVE_SONGS_DIR
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import crypto from 'node:crypto';
import { createRequire } from 'node:module';
import { issueProfile } from './issue_test.mjs';

const [siteDir, refDir, modulesDir, songsDir] = process.argv.slice(2);
if (!songsDir) {
  console.error('usage: node browser_test.mjs SITE_DIR REFERENCE_DIR NODE_MODULES_DIR NATIVE_SONGS_DIR');
  process.exit(2);
}
const require = createRequire(path.join(path.resolve(modulesDir), 'x.js'));
const { chromium } = require('playwright-core');

// --- A static server that compresses, as a real one does, and keeps a log --
// Each profile has the site under a folder of its own, /PROFILE/, so that
// its requests can be told apart.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
                '.png': 'image/png', '.txt': 'text/plain' };
const gzipped = new Map();
const requests = [];  // { profile, name, bytes } of every file served from the site
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://127.0.0.1');
  const profile = url.pathname.split('/')[1];
  const rest = url.pathname.slice(profile.length + 1) || '/';
  // /ref/: the reference captures; /issues/: the issue zips the tests make.
  const ref = rest.startsWith('/ref/');
  const root = ref || rest.startsWith('/issues/') ? refDir : siteDir;
  const name = path.normalize(decodeURIComponent(ref ? rest.slice(5) : rest)).replace(/^(\.\.[/\\])+/, '');
  const file = path.join(root, name === '/' || name === '.' ? 'index.html' : name);
  fs.readFile(file, (err, data) => {
    if (err) { res.writeHead(404); res.end(); return; }
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
    if (!ref && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(data, { level: 9 }));
      data = gzipped.get(file);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = data.length;
    if (!ref) requests.push({ profile, name: path.relative(siteDir, file), bytes: data.length });
    res.writeHead(200, headers);
    res.end(data);
  });
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const site = profile => `http://127.0.0.1:${server.address().port}/${profile}/`;

// The profiles run side by side; each one's lines are printed together.
let failures = 0;
function reporter() {
  const lines = [];
  return {
    lines,
    check(ok, what) {
      lines.push(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
      if (!ok) failures += 1;
    },
    note(text) { lines.push(text); },
  };
}
const errors = [];
function watch(page) {
  page.on('console', m => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', e => errors.push(String(e)));
  return page;
}
const q = (page, f, arg) => page.evaluate(f, arg);
const probe = (page, what) => page.evaluate(w => window.quorveline.probe(w), what);
// Waits for a condition of the page; false (not an exception) when it does not come.
async function until(page, f, arg, timeout = 15000) {
  try {
    await page.waitForFunction(f, arg, { timeout, polling: 50 });
    return true;
  } catch (e) {
    return false;
  }
}
// The page position of frame pixel (x, y).
async function at(page, x, y) {
  const r = await q(page, () => { const b = document.getElementById('screen').getBoundingClientRect();
                                  return { x: b.left, y: b.top, w: b.width }; });
  const s = r.w / 800;
  return [r.x + (x + 0.5) * s, r.y + (y + 0.5) * s];
}
const gzipOf = file => zlib.gzipSync(fs.readFileSync(path.join(siteDir, file)), { level: 9 }).length;
const kb = n => (n / 1024).toFixed(0) + ' KB';

const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true });

// ========================================================================
// Desktop.
// ========================================================================
async function desktop({ check, note }) {
  {
    const base = site('desktop');
    const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
    const page = watch(await context.newPage());
    const t0 = Date.now();
    await page.goto(base);
    check(await until(page, () => window.quorveline.phase === 'ready', null, 20000), 'the page loads');
    const load = await q(page, () => ({ ms: window.quorveline.readyMs, loaded: window.quorveline.loaded,
                                        total: window.quorveline.total, focus: document.activeElement.id }));
    note(`page load to the start overlay: ${load.ms.toFixed(0)} ms (navigation start to "click to start"; ${Date.now() - t0} ms seen by the test)`);
    check(load.total > 1000000 && load.loaded === load.total,
          `the progress counts the program's bytes to the end, compressed on the way (${load.loaded} of ${load.total})`);
    await page.keyboard.press('Tab');
    const focusOrder = [load.focus, await q(page, () => document.activeElement.id)];
    check(focusOrder[0] === 'start' && focusOrder[1] === 'start-reader',
          `the focus starts on the overlay's "start", Tab goes to "start without the intro" (${focusOrder.join(', ')})`);
    // Canvas at scale 1: page pixels are frame pixels.
    const bar = await q(page, () => document.getElementById('controls').offsetHeight);
    await page.setViewportSize({ width: 800, height: 600 + bar });

    await page.click('#start');
    check(await until(page, () => window.quorveline.frames > 20 && window.quorveline.samplesPulled > 0),
          'the intro runs and its tune\'s device pulls samples');
    const intro = await q(page, () => ({ state: window.quorveline.audioContext.state, output: window.quorveline.audioOutput,
                                         pulled: window.quorveline.samplesPulled, canvas: document.activeElement.id }));
    check(intro.state === 'running' && intro.output === 'worklet',
          `the audio context runs, the devices play through an AudioWorklet (${intro.state}, ${intro.output})`);
    check(intro.canvas === 'screen', 'the picture has the focus once the run starts');
    // The tune row: tune 7, then tune 3 (the intro's own tune may be either).
    for (const k of [7, 3]) {
      await page.click(`#tunes button[data-key="${k}"]`);
      check(await until(page, k => window.quorveline.probe('tune') === k, k, 5000), `the tune row plays tune ${k}`);
    }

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
    await page.mouse.move(...await at(page, 640, 580));
    await expectState('editorial', 'the reader opens on the editorial');
    check(await q(page, () => window.quorveline.reader && !document.getElementById('skins').hidden &&
                              document.getElementById('tunes').hidden),
          'in the reader its frames are paced, and the skin switch replaces the tune row');

    await page.mouse.click(...await at(page, 80, 74));
    await page.waitForTimeout(100);
    await page.mouse.click(...await at(page, 200, 97));
    await page.waitForTimeout(100);
    await page.mouse.move(...await at(page, 640, 580));
    await expectState('chart', 'CHARTS, then a menu entry');
    await page.screenshot({ path: path.join(refDir, 'page-chart.png') });  // the whole page, for the README

    for (let i = 0; i < 3; i += 1) {
      await page.mouse.wheel(0, 100);
      await page.waitForTimeout(50);
    }
    await expectState('wheel', 'three wheel notches down');

    // The wheel by distance: each row's events, then the lines the text
    // moved. A row that moves nothing is followed by a notch, so that the
    // wait is for a change.
    const wheelRows = [
      ['a notch (100 pixels)', [[100, 0, 0]], 4],
      ['25 small steps of 4 pixels', Array(25).fill([4, 0, 0]), 4],
      ['3 lines in line mode', [[3, 1, 0]], 4],
      ['a line, three times', [[1, 1, 0], [1, 1, 0], [1, 1, 0]], 4],
      ['a page in page mode', [[1, 2, 0]], 4],
      ['a notch back up', [[-100, 0, 0]], -4],
      ['a sideways scroll', [[0, 0, 100]], 0],
    ];
    for (const [what, events, lines] of wheelRows) {
      const before = await probe(page, 'topLine');
      await q(page, events => {
        const c = document.getElementById('screen');
        for (const [deltaY, deltaMode, deltaX] of events)
          c.dispatchEvent(new WheelEvent('wheel', { deltaY, deltaMode, deltaX, bubbles: true, cancelable: true }));
        return true;
      }, lines === 0 ? events.concat([[100, 0, 0]]) : events);
      const want = before + (lines === 0 ? 4 : lines);
      const ok = await until(page, want => window.quorveline.probe('topLine') === want, want, 5000);
      check(ok, `wheel: ${what} scrolls ${lines} lines (from ${before} to ${await probe(page, 'topLine') - (lines === 0 ? 4 : 0)})`);
    }

    // F5 reaches the magazine and does not reload the page.
    await page.keyboard.press('F5');
    await page.waitForTimeout(300);
    const afterF5 = await q(page, () => ({ runs: window.quorveline.runs, phase: window.quorveline.phase }));
    check(afterF5.runs === 1 && afterF5.phase === 'running', 'F5 stays with the magazine');
    const reader = await q(page, () => window.quorveline.samplesPulled);
    check(reader > intro.pulled, `the song's device pulls samples in the reader (${reader - intro.pulled} since the intro)`);

    // Escape in full screen leaves full screen and nothing else.
    const top = await probe(page, 'topLine');
    await page.click('#fullscreen');
    const full = await until(page, () => document.fullscreenElement !== null, null, 5000);
    check(full, 'the full-screen button takes the page to full screen');
    if (full) {
      await page.keyboard.press('Escape');
      check(await until(page, () => document.fullscreenElement === null, null, 5000), 'Escape leaves full screen');
      const f0 = await q(page, () => window.quorveline.frames);
      check(await until(page, f0 => window.quorveline.frames > f0 + 10, f0, 5000) &&
            await q(page, () => window.quorveline.phase === 'running') && await probe(page, 'topLine') === top,
            'and the run goes on where it was');
    }

    // The songs the page made are the native build's modules, byte for byte.
    const digests = await q(page, async () => {
      const out = [];
      for (let k = 1; k <= 4; k += 1) {
        const s = window.quorveline.songs[k];
        out.push(s ? Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', s)))
          .map(b => b.toString(16).padStart(2, '0')).join('') : null);
      }
      return { out, ms: window.quorveline.songMs };
    });
    for (let k = 1; k <= 4; k += 1) {
      const native = crypto.createHash('sha256').update(fs.readFileSync(path.join(songsDir, `song${k}.xm`))).digest('hex');
      check(digests.out[k - 1] === native, `song ${k} made in the page is the native module (${digests.ms[k] ? digests.ms[k].toFixed(0) + ' ms in the worker' : 'not made'})`);
    }

    await canvasKey(page, 'Escape');
    check(await until(page, () => window.quorveline.phase === 'closed', null, 10000), 'Escape ends the run');
    const closed = await q(page, () => ({ status: window.quorveline.status, shown: !document.getElementById('closing').hidden,
                                          focus: document.activeElement.id }));
    check(closed.status === 0 && closed.shown && closed.focus === 'again',
          `Escape ends the run with status 0, shows the closing screen, "read again" has the focus (${closed.focus})`);
    check(await until(page, () => window.quorveline.audioContext.state === 'suspended', null, 5000),
          'the audio context is suspended on the closing screen');

    // Each file came once; what the page downloaded, compressed.
    const counts = new Map();
    const mine = requests.filter(r => r.profile === 'desktop');
    for (const r of mine) counts.set(r.name, (counts.get(r.name) || 0) + 1);
    // (The browser itself may ask for the icon again.)
    const twice = [...counts].filter(([f, n]) => n > 1 && f !== 'favicon.png').map(([f, n]) => `${f} ${n} times`);
    const needed = ['index.html', 'page.css', 'page.js', 'quorveline.js', 'quorveline.wasm', 'songs-worker.js',
                    'quorveline-songs.js', 'quorveline-songs.wasm', 'songs/credits.txt',
                    'songs/song1.txt', 'songs/song2.txt', 'songs/song3.txt', 'songs/song4.txt'];
    const missing = needed.filter(f => !counts.has(f));
    const editor = mine.filter(r => /^(quorveline-editor\.|issue-reader\.js)/.test(r.name)).map(r => r.name);
    check(editor.length === 0, `no editor module fetched${editor.length ? ': ' + editor.join(', ') : ''}`);
    // The issue reader stays out of the default program: compressed, it is
    // a tenth smaller than the editor's build at least.
    const [own, editorSize] = [gzipOf('quorveline.wasm'), gzipOf('quorveline-editor.wasm')];
    check(own <= 0.9 * editorSize, `the program is ${kb(own)} compressed, the editor's build ${kb(editorSize)} (${(own / editorSize).toFixed(2)} ×)`);
    check(twice.length === 0 && missing.length === 0,
          `one request for each file${twice.length ? ': ' + twice.join(', ') : ''}${missing.length ? '; never asked for: ' + missing.join(', ') : ''}`);
    const total = mine.reduce((n, r) => n + r.bytes, 0);
    note('download, gzip: ' + mine.map(r => `${r.name} ${kb(r.bytes)}`).join(', '));
    check(total <= 1000000, `the whole download is at most 1 MB compressed (${kb(total)}, ${total} bytes; the HTML edition, not loaded, ${kb(gzipOf('quorveline-issue42.html'))})`);

    // Ten more runs, without the intro: no run's program stays behind.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const heap = async () => {
      await cdp.send('HeapProfiler.collectGarbage');
      const m = (await cdp.send('Performance.getMetrics')).metrics;
      return m.find(x => x.name === 'JSHeapUsedSize').value;
    };
    let secondRun = 0;
    for (let n = 2; n <= 11; n += 1) {
      await page.click('#again-reader');
      const started = await until(page, n => window.quorveline.runs === n && window.quorveline.frames > 0 &&
                                             window.quorveline.phase === 'running', n, 10000);
      await canvasKey(page, 'Escape', () => window.quorveline.reader && window.quorveline.frames > 3);
      const ended = await until(page, () => window.quorveline.phase === 'closed', null, 15000);
      if (!started || !ended) { check(false, `run ${n} starts and ends`); break; }
      if (n === 2) secondRun = await heap();
    }
    const tenth = await heap();
    const alive = await q(page, () => window.quorveline.alive());
    note(`memory: JavaScript heap ${(secondRun / 1048576).toFixed(1)} MB after the second run, ${(tenth / 1048576).toFixed(1)} MB after the eleventh; programs not collected: ${alive}`);
    check(alive <= 1, `ten runs more leave no program behind (${alive} of 11 not collected)`);
    check(tenth <= secondRun * 1.1 + 262144, 'the heap after ten more runs is where the second run left it');
    // "read again" starts the intro anew.
    await page.click('#again');
    check(await until(page, () => window.quorveline.runs === 12 && window.quorveline.frames > 10 && !window.quorveline.reader &&
                                  !document.getElementById('tunes').hidden, null, 10000),
          '"read again" starts the magazine anew, with its intro');
    await context.close();
  }
}

// A start clicked while the program is still loading: the run starts as
// soon as it is there, with its sound; the figure of a slow connection.
async function loading({ check, note }) {
  const base = site('loading');
  {
    const context = await browser.newContext({ viewport: { width: 1024, height: 700 } });
    const page = watch(await context.newPage());
    // A browser without AudioWorklet: the devices play through script nodes.
    await page.addInitScript(() => { delete window.AudioWorkletNode; });
    let held = null;
    await page.route('**/quorveline.wasm', route => { held = route; });
    await page.goto(base);
    check(await until(page, () => window.quorveline.phase === 'loading') && held !== null, 'the program is still loading');
    await page.click('#start-reader');
    const waiting = await q(page, () => document.getElementById('status').textContent);
    held.continue();
    check(await until(page, () => window.quorveline.phase === 'running' && window.quorveline.reader &&
                                  window.quorveline.frames > 5),
          `a click while loading ("${waiting}") starts the run when the program is there, straight into the reader`);
    check(await until(page, () => window.quorveline.audioContext.state === 'running' && window.quorveline.samplesPulled > 0, null, 10000) &&
          await q(page, () => window.quorveline.audioOutput) === 'script',
          'with its sound: the audio context was resumed in the click (without AudioWorklet, through a script node)');
    await context.close();
  }

  // A slow connection: 10 Mbit/s, 40 ms (a figure, not a test).
  {
    const context = await browser.newContext({ viewport: { width: 1024, height: 700 } });
    const page = watch(await context.newPage());
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40,
                                                        downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
    await page.goto(base);
    if (await until(page, () => window.quorveline.phase === 'ready', null, 30000))
      note(`at 10 Mbit/s and 40 ms: "click to start" after ${(await q(page, () => window.quorveline.readyMs)).toFixed(0)} ms; ` +
                  `song 1 made after ${(await until(page, () => window.quorveline.songs[1] !== undefined, null, 30000),
                                        await q(page, () => performance.now())).toFixed(0)} ms`);
    await context.close();
  }
}

// ========================================================================
// Without Web Audio: the scaling, and the program's "Error" boxes in the
// page, closed by Return and Escape, which go no further.
// ========================================================================
async function withoutAudio({ check }) {
  const base = site('quiet');
  {
    const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    const quiet = watch(await context.newPage());
    await quiet.addInitScript(() => {
      Object.defineProperty(window, 'AudioContext', { value: undefined });
      Object.defineProperty(window, 'webkitAudioContext', { value: undefined });
    });
    await quiet.goto(base);
    await until(quiet, () => window.quorveline.phase === 'ready', null, 20000);
    // The largest 4:3 area of the stage, filtered: not a whole-number scale.
    const scaled = await q(quiet, () => { const c = document.getElementById('screen');
      const s = document.getElementById('stage').getBoundingClientRect();
      return { w: c.style.width, h: c.style.height, sharp: c.classList.contains('sharp'), stage: [s.width, s.height] }; });
    const expectW = Math.floor(Math.min(scaled.stage[0], scaled.stage[1] * 4 / 3)) & ~3;
    check(scaled.w === `${expectW}px` && scaled.h === `${expectW * 3 / 4}px` && !scaled.sharp,
          `${scaled.stage.join(' x ')} shows the picture at ${expectW} x ${expectW * 3 / 4}, filtered (${scaled.w} x ${scaled.h}, sharp ${scaled.sharp})`);
    await quiet.setViewportSize({ width: 1600, height: 1200 + await q(quiet, () => document.getElementById('controls').offsetHeight) });
    await until(quiet, () => document.getElementById('screen').style.width === '1600px', null, 2000);
    const doubled = await q(quiet, () => { const c = document.getElementById('screen');
      return { w: c.style.width, sharp: c.classList.contains('sharp') }; });
    check(doubled.w === '1600px' && doubled.sharp, `1600 x 1200 shows it at scale 2, pixel-sharp (${doubled.w}, ${doubled.sharp})`);
    await quiet.click('#start');
    let boxes = 0;
    for (const key of ['Enter', 'Escape']) {
      if (!await until(quiet, () => !document.getElementById('message').hidden)) break;
      const box = await q(quiet, () => ({ caption: document.getElementById('message-caption').textContent,
                                          text: document.getElementById('message-text').textContent }));
      if (box.caption === 'Error' && box.text.includes('Web Audio')) boxes += 1;
      await quiet.keyboard.press(key);
      await until(quiet, () => document.getElementById('message').hidden, null, 5000);
    }
    check(boxes === 2, `without Web Audio, two in-page "Error" boxes with the reason, closed by Return and Escape (${boxes})`);
    const f0 = await q(quiet, () => window.quorveline.frames);
    check(await until(quiet, f0 => window.quorveline.frames > f0 + 20, f0, 5000) &&
          await q(quiet, () => !window.quorveline.reader && window.quorveline.phase === 'running'),
          'after the boxes the intro goes on: the keys that closed them did not leave it');
    await context.close();
  }
}

// ========================================================================
// A phone: touch only.
// ========================================================================
async function phoneProfile({ check }) {
  const base = site('phone');
  {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                               isMobile: true, hasTouch: true });
    const phone = watch(await context.newPage());
    await phone.goto(base);
    await until(phone, () => window.quorveline.phase === 'ready', null, 20000);
    const upright = await q(phone, () => { const p = document.getElementById('portrait');
      const a = p.querySelector('a');
      return { shown: getComputedStyle(p).display !== 'none', text: p.textContent, href: a.getAttribute('href'), target: a.target }; });
    check(upright.shown && /turn the phone sideways/.test(upright.text) && upright.href === 'quorveline-issue42.html' &&
          upright.target === '_blank', 'held upright, the page asks for the phone turned sideways and offers "read as text"');
    // The HTML edition on the phone: its prose fits the width, the blocks
    // scroll sideways, every article leads back to the magazine.
    const [text] = await Promise.all([context.waitForEvent('page'), phone.tap('#portrait a')]);
    watch(text);
    await text.waitForLoadState();
    const edition = await q(text, () => {
      const blocks = [...document.querySelectorAll('.block')];
      const prose = document.querySelector('#slot11 .prose');
      return { width: document.documentElement.scrollWidth, view: window.innerWidth,
               scrolling: blocks.filter(b => b.scrollWidth > b.clientWidth + 1).length, blocks: blocks.length,
               font: parseFloat(getComputedStyle(prose).fontSize), proseFits: prose.scrollWidth <= prose.clientWidth + 1,
               back: document.querySelectorAll('section a[href="index.html"]').length,
               sections: document.querySelectorAll('section').length };
    });
    check(edition.width <= edition.view + 1 && edition.proseFits && edition.font >= 14,
          `"read as text": the prose flows to the phone's width at ${edition.font} px (page ${edition.width} of ${edition.view} px)`);
    check(edition.scrolling > 0 && edition.back === 2 * edition.sections,
          `charts and tables scroll sideways (${edition.scrolling} of ${edition.blocks} blocks), every article links back (${edition.back})`);
    await text.close();

    await phone.setViewportSize({ width: 844, height: 390 });
    await until(phone, () => document.getElementById('app').classList.contains('margins'), null, 5000);
    const wide = await q(phone, () => ({ portrait: getComputedStyle(document.getElementById('portrait')).display,
      margins: document.getElementById('app').classList.contains('margins'),
      h: document.getElementById('screen').getBoundingClientRect().height,
      start: document.getElementById('start').textContent }));
    check(wide.portrait === 'none' && wide.margins && Math.abs(wide.h - 390) < 1 && wide.start === 'tap to start',
          `turned sideways the picture takes the whole height (${wide.h} px), the controls beside it, "${wide.start}"`);
    await phone.tap('#start');
    check(await until(phone, () => window.quorveline.frames > 10 && !document.getElementById('tunes').hidden),
          'a tap starts the intro; the tune row shows beside the picture');
    await phone.tap('#tunes button[data-key="9"]');
    check(await until(phone, () => window.quorveline.probe('tune') === 9, null, 5000), 'a tap on the tune row plays tune 9');
    await phone.touchscreen.tap(...await at(phone, 400, 300));
    check(await until(phone, () => window.quorveline.reader, null, 10000), 'a tap on the picture leaves the intro');

    // RULES, then a slow swipe up of 200 CSS pixels: 200 x 600 / 390 frame
    // pixels, 25 lines of 12.
    await phone.touchscreen.tap(...await at(phone, 716, 75));
    check(await until(phone, () => window.quorveline.probe('lines') > 300, null, 10000), 'a tap on RULES opens the rules');
    const cdp = await context.newCDPSession(phone);
    const touchAt = async (type, x, y) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    const [sx, sy] = await at(phone, 400, 450);
    await touchAt('touchStart', sx, sy);
    for (let i = 1; i <= 20; i += 1) {
      await touchAt('touchMove', sx, sy - 10 * i);
      await phone.waitForTimeout(15);
    }
    await phone.waitForTimeout(120);  // the finger rests before it lifts: no glide
    await touchAt('touchEnd');
    const swiped = Math.floor(200 * 600 / (await q(phone, () => document.getElementById('screen').getBoundingClientRect().height)) / 12);
    check(await until(phone, n => Math.abs(window.quorveline.probe('topLine') - n) <= 1, swiped, 5000),
          `a swipe of 200 CSS pixels scrolls the rules by the distance (${await probe(phone, 'topLine')} lines, ${swiped} expected)`);
    await phone.screenshot({ path: path.join(refDir, 'page-phone.png') });  // for the README
    // HELP at once after the swipe: the first tap opens it.
    await phone.touchscreen.tap(...await at(phone, 716, 100));
    check(await until(phone, () => window.quorveline.probe('lines') > 100 && window.quorveline.probe('lines') < 300, null, 5000),
          'a tap on HELP right after the swipe opens Help at once');
    await phone.tap('#skins button[data-key="2"]');
    check(await until(phone, () => window.quorveline.probe('skin') === 2, null, 5000), 'the skin switch beside the picture: Carbon');
    // A finger on the scrollbar drags it as the mouse does (Carbon's track:
    // x 780..796): down to row 552, which the drag maps onto Help's last page.
    const lastTop = await probe(phone, 'lines') - 33;
    const [gx, gy0] = await at(phone, 788, 300);
    const [, gy1] = await at(phone, 788, 552);
    await touchAt('touchStart', gx, gy0);
    for (let i = 1; i <= 8; i += 1) await touchAt('touchMove', gx, gy0 + (gy1 - gy0) * i / 8);
    await touchAt('touchEnd');
    check(await until(phone, n => window.quorveline.probe('topLine') === n, lastTop, 5000),
          `a finger on the scrollbar drags it to the end (${await probe(phone, 'topLine')})`);
    await context.close();
  }
}

try {
  const reports = [reporter(), reporter(), reporter(), reporter(), reporter()];
  const issueContext = { browser, site, until, q, probe, requests, watch, fixtures: path.join(refDir, 'issues'),
                         issueDir: path.join(path.dirname(new URL(import.meta.url).pathname), '../../issue') };
  await Promise.all([desktop(reports[0]), loading(reports[1]), withoutAudio(reports[2]), phoneProfile(reports[3]),
                     issueProfile(reports[4], issueContext)]);
  for (const r of reports) console.log(r.lines.join('\n'));
} finally {
  await browser.close();
}

// ========================================================================
// The frame-rate limit off: the reader at most 60 frames a second.
// ========================================================================
{
  const { check, note, lines } = reporter();
  const base = site('fast');
  const fast = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                       args: ['--disable-frame-rate-limit', '--disable-gpu-vsync'] });
  try {
    const page = watch(await fast.newPage({ viewport: { width: 800, height: 640 } }));
    await page.goto(base);
    await until(page, () => window.quorveline.phase === 'ready', null, 20000);
    const rate = async (seconds) => q(page, async seconds => {
      const f0 = window.quorveline.frames, t0 = performance.now();
      await new Promise(resolve => { const step = () => performance.now() - t0 >= seconds * 1000 ? resolve() : setTimeout(step, 50); step(); });
      return { frames: window.quorveline.frames - f0, seconds: (performance.now() - t0) / 1000 };
    }, seconds);
    await page.click('#start');
    await until(page, () => window.quorveline.frames > 10);
    const intro = await rate(1);
    await page.reload();
    await until(page, () => window.quorveline.phase === 'ready', null, 20000);
    await page.click('#start-reader');
    await until(page, () => window.quorveline.reader && window.quorveline.frames > 10);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find(m => m.name === 'TaskDuration').value;
    const b0 = await busy();
    const r = await rate(2);
    const cpu = (await busy() - b0) / r.seconds * 100;
    note(`frame-rate limit off: intro ${(intro.frames / intro.seconds).toFixed(0)} frames a second, ` +
                `reader ${(r.frames / r.seconds).toFixed(1)} (its main thread busy ${cpu.toFixed(0)} % of the time)`);
    // (A frame at each end of the interval may belong to its neighbours.)
    check(r.seconds >= 2 && r.frames <= 60 * r.seconds + 2 && r.frames >= 30 * r.seconds,
          `with the frame-rate limit off the reader presents at most 60 frames a second (${r.frames} in ${r.seconds.toFixed(2)} s)`);
  } finally {
    await fast.close();
  }
  console.log(lines.join('\n'));
}
server.close();
const { check, lines } = reporter();
check(errors.length === 0, `the page's console is free of errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
console.log(lines.join('\n'));
process.exit(failures === 0 ? 0 : 1);

// A key pressed on the picture once a condition holds (by default at once).
async function canvasKey(page, key, condition) {
  if (condition) await until(page, condition, null, 15000);
  await page.focus('#screen');
  await page.keyboard.press(key);
}
