// The page with an issue from outside (browser_test.mjs runs it beside its
// other profiles): a folder dropped onto the running magazine shows its
// changed editorial through the editor's build; a zip dropped that the
// page cannot read leaves the run alone with the page's message; a broken
// issue shows the program's errors; the zip reader's refusals (a table);
// ?issue= with a zip served beside the page, a missing one, another site's.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

// --- Zip archives, made here --------------------------------------------------
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = b => { let c = 0xffffffff; for (const x of b) c = crcTable[(c ^ x) & 0xff] ^ (c >>> 8); return (c ^ 0xffffffff) >>> 0; };
// entries: { name, data, method (0 or 8, or any number to declare), flags, size (declared) }
function makeZip(entries) {
  const locals = [], central = [];
  let at = 0;
  for (const e of entries) {
    const name = Buffer.from(e.name), data = Buffer.from(e.data || '');
    const method = e.method ?? 8;
    const packed = method === 8 ? zlib.deflateRawSync(data) : data;
    const head = Buffer.alloc(30);
    head.writeUInt32LE(0x04034b50, 0); head.writeUInt16LE(20, 4); head.writeUInt16LE(e.flags || 0, 6);
    head.writeUInt16LE(method, 8); head.writeUInt32LE(crc32(data), 14); head.writeUInt32LE(packed.length, 18);
    head.writeUInt32LE(e.size ?? data.length, 22); head.writeUInt16LE(name.length, 26);
    const dir = Buffer.alloc(46);
    dir.writeUInt32LE(0x02014b50, 0); dir.writeUInt16LE(20, 4); dir.writeUInt16LE(20, 6); dir.writeUInt16LE(e.flags || 0, 8);
    dir.writeUInt16LE(method, 10); dir.writeUInt32LE(crc32(data), 16); dir.writeUInt32LE(packed.length, 20);
    dir.writeUInt32LE(e.size ?? data.length, 24); dir.writeUInt16LE(name.length, 28); dir.writeUInt32LE(at, 42);
    locals.push(head, name, packed);
    central.push(dir, name);
    at += 30 + name.length + packed.length;
  }
  const dir = Buffer.concat(central), end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0); end.writeUInt16LE(entries.length, 8); end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(dir.length, 12); end.writeUInt32LE(at, 16);
  return Buffer.concat([...locals, dir, end]);
}

// The repository's issue folder as { path: text }, and variations of it.
function readFolder(root) {
  const out = {};
  const walk = rel => {
    for (const d of fs.readdirSync(path.join(root, rel), { withFileTypes: true })) {
      const p = rel ? rel + '/' + d.name : d.name;
      if (d.isDirectory()) walk(p);
      else if (/\.(txt|md)$/.test(d.name)) out[p] = fs.readFileSync(path.join(root, p), 'utf8');
    }
  };
  walk('');
  return out;
}
const ADDED = 'A paragraph that the compiled-in issue does not have.\n\nAnd a second one.\n\n';
// The editorial with extra lines before its second heading, padded to pad
// lines instead of 64.
const changed = (folder, extra, pad = 70) => ({ ...folder, 'slots/11-editorial.txt':
  folder['slots/11-editorial.txt'].replace(/^%heading THE NEW READER$/m, extra + '%heading THE NEW READER')
    .replace(/^%pad 64$/m, '%pad ' + pad) });
// (fixed.txt stored, the rest deflated.)
const zipOf = (folder, prefix) => makeZip(Object.entries(folder).map(([p, text]) =>
  ({ name: prefix + p, data: Buffer.from(text, 'utf8'), method: p === 'fixed.txt' ? 0 : 8 })));

// The zip reader's refusals: each archive and the words its message must have.
function refusals(folder) {
  const good = zipOf(folder, '');
  const zip64 = Buffer.from(good);
  zip64.writeUInt16LE(0xffff, zip64.length - 12);
  const flipped = makeZip([{ name: 'slots/01-a.txt', data: 'x'.repeat(5000) }]);
  flipped[30 + 14 + 2] ^= 0xff;   // in the deflated data, after the header and the name
  const two = zipOf({ 'a/slots/01-x.txt': 'x', 'b/slots/01-x.txt': 'x' }, '');
  return [
    ['an empty file', Buffer.alloc(0), /is empty/],
    ['a text file', Buffer.from('not a zip at all, just some text here'), /not a zip archive/],
    ['a zip cut short', good.subarray(0, good.length >> 1), /truncated/],
    ['a zip64 archive', zip64, /zip64/],
    ['an encrypted entry', makeZip([{ name: 'slots/01-a.txt', data: 'x', flags: 1 }]), /encrypted/],
    ['bzip2 (method 12)', makeZip([{ name: 'slots/01-a.txt', data: 'x', method: 12 }]), /method 12 \(bzip2\).*stored and deflated/],
    ['deflate data damaged', flipped, /corrupt/],
    ['a path with ..', makeZip([{ name: 'issue/../../etc/slots/x.txt', data: 'x' }]), /outside the folder/],
    ['an absolute path', makeZip([{ name: '/slots/01-a.txt', data: 'x' }]), /outside the folder/],
    ['1,001 entries', makeZip(Array.from({ length: 1001 }, (_, i) => ({ name: `slots/${i}.txt`, data: '' }))), /1001 entries/],
    ['a bomb: 40 MB of zeros declared', makeZip([{ name: 'slots/01-a.txt', data: Buffer.alloc(40 << 20) }]), /more than 16 MB/],
    ['an entry that inflates past its size', makeZip([{ name: 'slots/01-a.txt', data: 'x'.repeat(100000), size: 10 }]), /recorded size/],
    ['no issue folder', makeZip([{ name: 'notes/a.txt', data: 'x' }]), /no issue folder/],
    ['two issue folders', two, /more than one issue folder \(a\/, b\/\)/],
  ];
}

export async function issueProfile({ check, note }, { browser, site, until, q, probe, requests, watch, fixtures, issueDir }) {
  const folder = readFolder(issueDir);
  const edited = changed(folder, ADDED);
  const broken = changed(folder, '%nosuchdirective\n');
  const fixed = changed(folder, ADDED, 72);
  fs.mkdirSync(fixtures, { recursive: true });
  fs.writeFileSync(path.join(fixtures, 'issue43.zip'), zipOf(edited, 'issue43/'));   // the folder one down
  fs.writeFileSync(path.join(fixtures, 'broken.zip'), zipOf(broken, ''));
  const base = site('issue');
  const editorRequests = () => requests.filter(r => r.profile === 'issue' && /^quorveline-editor\.(js|wasm)$/.test(r.name));

  const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
  const page = watch(await context.newPage());
  const printed = [];   // the program's error stream
  page.on('console', m => { if (m.type() === 'warning') printed.push(m.text()); });
  await page.goto(base);
  await until(page, () => window.quorveline.phase === 'ready', null, 20000);
  await page.click('#start-reader');
  await until(page, () => window.quorveline.reader && window.quorveline.probe('lines') > 0);
  const compiledLines = await probe(page, 'lines');
  check(editorRequests().length === 0 && !await q(page, () => window.quorveline.editorLoaded),
        'the running magazine has fetched no editor module');

  // A dropped folder, as the browser's directory entries hand it over (a
  // folder's listing in batches of 5).
  const dropFolder = (name, files) => q(page, ([name, files]) => {
    const entry = (n, node) => typeof node === 'string'
      ? { name: n, isFile: true, isDirectory: false, file: ok => ok(new File([node], n)) }
      : { name: n, isFile: false, isDirectory: true, createReader: () => {
          const all = Object.entries(node).map(([k, v]) => entry(k, v));
          return { readEntries: ok => setTimeout(() => ok(all.splice(0, 5))) };
        } };
    const tree = {};
    for (const [p, text] of Object.entries(files)) {
      const parts = p.split('/');
      let at = tree;
      for (const d of parts.slice(0, -1)) at = at[d] = at[d] || {};
      at[parts[parts.length - 1]] = text;
    }
    tree['.git'] = { HEAD: 'ref: x' };   // hidden: not read
    window.quorveline.openDropped([entry(name, tree)]);
  }, [name, files]);

  const runs0 = await q(page, () => window.quorveline.runs);
  await dropFolder('issue43', edited);
  const shown = await until(page, ([runs0, n]) => window.quorveline.runs > runs0 && window.quorveline.reader &&
                                                  window.quorveline.probe('lines') > n, [runs0, compiledLines], 20000);
  const dropped = await q(page, () => ({ ms: window.quorveline.issueMs, name: window.quorveline.issue && window.quorveline.issue.name,
                                         files: window.quorveline.issue ? window.quorveline.issue.files.length : 0 }));
  check(shown, `a dropped folder's changed editorial is on the screen (${await probe(page, 'lines')} lines, the compiled-in ${compiledLines})`);
  const started = await q(page, () => ({ args: window.quorveline.programArguments() || [], files: window.quorveline.issueFiles() }));
  check(dropped.name === 'issue43' && dropped.files === Object.keys(edited).length && editorRequests().length === 2 &&
        started.files.length === dropped.files && started.files.includes('issue43/slots/11-editorial.txt') &&
        started.args.join(' ') === '--no-intro --issue issue43 --watch',
        `its ${dropped.files} files are read (not .git/) into the editor's file system (${started.files.length}), ` +
        `the editor module fetched once, run with ${started.args.join(' ')}`);
  note(`drop to the issue's first frame: ${dropped.ms.toFixed(0)} ms (the editor module fetched and compiled on the way)`);

  // A zip the page cannot read, dropped as the browser drops a file: the
  // page says why, the run goes on.
  const runs1 = await q(page, () => window.quorveline.runs);
  await q(page, bytes => {
    const dt = new DataTransfer();
    dt.items.add(new File([Uint8Array.from(atob(bytes), c => c.charCodeAt(0))], 'issue43.zip', { type: 'application/zip' }));
    document.getElementById('screen').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, zipOf(edited, '').subarray(0, 3000).toString('base64'));
  check(await until(page, () => !document.getElementById('notice').hidden &&
                                /issue43\.zip.*truncated/.test(document.getElementById('notice').textContent), null, 5000) &&
        await q(page, runs1 => window.quorveline.runs === runs1 && window.quorveline.phase === 'running', runs1),
        `a truncated zip dropped: "${await q(page, () => document.getElementById('notice-text').textContent)}", the run goes on`);

  // Dropped again while it runs, broken: the same run keeps the last good
  // issue and its page under the box of errors; then fixed: the new
  // editorial on the same page, the box gone.
  await q(page, () => document.getElementById('screen').dispatchEvent(
    new WheelEvent('wheel', { deltaY: 100, deltaMode: 0, bubbles: true, cancelable: true })));
  await until(page, () => window.quorveline.probe('topLine') === 4, null, 5000);
  await dropFolder('broken', broken);
  const boxed = await until(page, () => window.quorveline.probe('problems') > 0, null, 10000);
  const kept = await q(page, () => [window.quorveline.runs, window.quorveline.probe('topLine'), window.quorveline.probe('lines')]);
  const located = printed.find(t => /issue43\/slots\/11-editorial\.txt:\d+: unknown directive %nosuchdirective/.test(t));
  check(boxed && kept.join() === [runs1, 4, 70].join() && located !== undefined,
        `dropped again broken: the error box over the same page (run ${kept[0]}, line ${kept[1]} of ${kept[2]}): "${located}"`);
  await dropFolder('issue43', fixed);
  const mended = await until(page, () => window.quorveline.probe('problems') === 0 && window.quorveline.probe('lines') === 72,
                             null, 10000);
  const after = await q(page, () => [window.quorveline.runs, window.quorveline.probe('topLine'), window.quorveline.issueMs]);
  check(mended && after[0] === runs1 && after[1] === 4,
        `dropped again fixed: the new editorial (72 lines) on the same page (line ${after[1]}), the box gone, the same run`);
  note(`drop again to the next frame of the running preview: ${after[2].toFixed(0)} ms`);

  // The zip reader's refusals, all in one go.
  const table = refusals(folder).map(([what, bytes, want]) => [what, bytes.toString('base64'), want.source]);
  const answers = await q(page, async table => {
    const out = [];
    for (const [what, bytes] of table) {
      try {
        await window.QuorvelineIssue.fromZip(Uint8Array.from(atob(bytes), c => c.charCodeAt(0)), 'x.zip');
        out.push('read');
      } catch (e) {
        out.push(e.message);
      }
    }
    return out;
  }, table);
  const wrong = table.map(([what, , want], i) => [what, want, answers[i]])
    .filter(([, want, answer]) => !new RegExp(want).test(answer) || !answer.startsWith('x.zip'))
    .map(([what, , answer]) => `${what}: ${answer}`);
  check(wrong.length === 0, `the zip reader refuses ${table.length} kinds of bad archive, each with its reason${wrong.length ? ': ' + wrong.join(' | ') : ''}`);
  await context.close();

  // ?issue= with a zip beside the page: the editor module only.
  {
    const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
    const page = watch(await context.newPage());
    const before = requests.length;
    await page.goto(base + '?issue=issues/issue43.zip');
    await until(page, () => window.quorveline.phase === 'ready', null, 20000);
    await page.click('#start-reader');
    const ok = await until(page, n => window.quorveline.reader && window.quorveline.probe('lines') > n,
                           compiledLines, 20000);
    const mine = requests.slice(before).filter(r => r.profile === 'issue').map(r => r.name);
    check(ok && !mine.includes('quorveline.wasm') && await q(page, () => window.quorveline.issueFiles().length) > 20 && mine.includes('quorveline-editor.wasm'),
          `?issue= shows the zip's issue (${await probe(page, 'lines')} lines), fetching the editor module and not the default program`);
    check(/ISSUE 42 \(from issue43\)/.test(await q(page, () => document.querySelector('#overlay .issue').textContent)),
          'the start overlay names the issue by its title line');
    await context.close();
  }
  // ... a broken one: the error box over an empty page.
  {
    const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
    const page = watch(await context.newPage());
    await page.goto(base + '?issue=issues/broken.zip');
    await until(page, () => window.quorveline.phase === 'ready', null, 20000);
    await page.click('#start-reader');
    check(await until(page, () => window.quorveline.reader && window.quorveline.probe('problems') > 0, null, 20000) &&
          await probe(page, 'lines') <= 1,
          `?issue= with a broken issue: the error box (${await probe(page, 'problems')} rows) over an empty page`);
    await context.close();
  }
  // ... a missing one, and one on another site: the page says so.
  for (const [what, address, want] of [
    ['a missing zip', 'issues/none.zip', /issues\/none\.zip: cannot be fetched: HTTP 404/],
    ['another site\'s zip', `http://localhost:${new URL(base).port}/issue/issues/issue43.zip`, /another site/],
  ]) {
    const context = await browser.newContext({ viewport: { width: 800, height: 640 } });
    // (The browser itself logs the 404 as an error.)
    const page = /404/.test(want.source) ? await context.newPage() : watch(await context.newPage());
    await page.goto(base + '?issue=' + encodeURIComponent(address));
    const failed = await until(page, () => window.quorveline.phase === 'failed', null, 10000);
    const text = await q(page, () => document.getElementById('status').textContent);
    check(failed && want.test(text) && await q(page, () => !document.getElementById('own-issue').hidden),
          `?issue= with ${what}: "${text}", and a link to the magazine's own issue`);
    await context.close();
  }
}
