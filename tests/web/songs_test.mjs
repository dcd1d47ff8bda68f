// The page's song maker (quorveline-songs.js, the code its Web Worker runs)
// under Node against the native xmgen: the four modules byte for byte, and
// how long each took on both.
//
//   node songs_test.mjs SONGS_JS SOURCE_DIR NATIVE_XMGEN
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';

const [songsJs, sourceDir, xmgen] = process.argv.slice(2);
if (!xmgen) {
  console.error('usage: node songs_test.mjs SONGS_JS SOURCE_DIR NATIVE_XMGEN');
  process.exit(2);
}
const require = createRequire(import.meta.url);
// Node's fetch takes no file paths: the .wasm is handed over as bytes.
const maker = await require(path.resolve(songsJs))({ wasmBinary: fs.readFileSync(songsJs.replace(/\.js$/, '.wasm')) });
const credits = path.join(sourceDir, 'assets/credits.txt');
const out = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-songs-'));
let failures = 0, nativeMs = 0, webMs = 0;
// A source with a fault is reported with its file and line, and the maker
// makes the next song as if nothing had happened.
try {
  maker.makeSong('broken.txt', new TextEncoder().encode('song song1\nspeed 0\n'), 'credits.txt', fs.readFileSync(credits));
  console.log('FAIL a broken source makes a module');
  failures += 1;
} catch (e) {
  const ok = /^broken\.txt:2: speed '0'/.test(e.message);
  console.log(`${ok ? 'ok  ' : 'FAIL'} a broken source: "${e.message}"`);
  if (!ok) failures += 1;
}
for (let k = 1; k <= 4; k += 1) {
  const song = path.join(sourceDir, `assets/songs/song${k}.txt`);
  const xm = path.join(out, `song${k}.xm`);
  let t0 = performance.now();
  execFileSync(xmgen, [song, credits, xm], { stdio: 'ignore' });
  const n = performance.now() - t0;
  const expected = fs.readFileSync(xm);
  t0 = performance.now();
  const made = maker.makeSong(`song${k}.txt`, fs.readFileSync(song), 'credits.txt', fs.readFileSync(credits));
  const w = performance.now() - t0;
  nativeMs += n;
  webMs += w;
  let first = -1;
  for (let i = 0; i < Math.max(made.length, expected.length) && first < 0; i += 1)
    if (made[i] !== expected[i]) first = i;
  const ok = made.length === expected.length && first < 0;
  if (!ok) failures += 1;
  console.log(`${ok ? 'ok  ' : 'FAIL'} song ${k}: ${made.length} bytes, native ${expected.length}` +
              `${first >= 0 ? `, first difference at byte ${first}` : ''} (WebAssembly ${w.toFixed(0)} ms, native ${n.toFixed(0)} ms)`);
}
console.log(`the four songs: WebAssembly ${webMs.toFixed(0)} ms, native xmgen ${nativeMs.toFixed(0)} ms ` +
            `(${(webMs / nativeMs).toFixed(2)} x; native includes starting the process)`);
fs.rmSync(out, { recursive: true, force: true });
process.exit(failures === 0 ? 0 : 1);
