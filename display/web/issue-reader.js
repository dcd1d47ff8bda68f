// The page's reader of an issue folder from outside: a folder dropped onto
// the page (the browser's directory entries), a zip of one dropped or
// fetched beside the page. It finds the issue folder (the one with slots/,
// at the top or one folder down), reads its files and hands them over as
// { name, files: [[path, bytes]], bytes } with paths relative to the folder.
// Loaded by page.js only when an issue comes; the default page never
// fetches it. Every refusal is an Error whose message names the archive or
// folder and says what is wrong, for the reader to see.
'use strict';
window.QuorvelineIssue = (function () {
  // Caps that keep a zip bomb or a dropped home folder from taking the tab:
  // an issue is a few dozen files and well under a megabyte.
  const MAX_FILES = 1000;
  const MAX_BYTES = 16 << 20;   // the files' sizes together, unpacked
  const MAX_ZIP_BYTES = 32 << 20;
  const mb = n => (n / 1048576).toFixed(0) + ' MB';

  const hidden = name => name.startsWith('.') || name === '__MACOSX';

  function refuse(where, why) { return new Error(where + ': ' + why); }

  // --- The issue folder among the paths ------------------------------------
  // '' when slots/ is at the top, 'X/' when it is one folder down.
  function issueRoot(paths, where) {
    if (paths.some(p => p.startsWith('slots/'))) return '';
    const roots = new Set();
    for (const p of paths) {
      const m = /^([^/]+)\/slots\//.exec(p);
      if (m) roots.add(m[1] + '/');
    }
    if (roots.size === 1) return [...roots][0];
    if (roots.size > 1)
      throw refuse(where, 'holds more than one issue folder (' + [...roots].sort().join(', ') + '): give it one');
    throw refuse(where, 'holds no issue folder: the folder with slots/, db/releases.txt and fixed.txt must be at its top or one folder down');
  }

  // --- Zip archives ----------------------------------------------------------
  // Stored and deflated entries; no zip64, no encryption, no split archives.
  const methods = { 1: 'shrunk', 6: 'imploded', 9: 'deflate64', 12: 'bzip2', 14: 'LZMA', 93: 'Zstandard', 95: 'xz',
                    98: 'PPMd' };
  let crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (let n = 0; n < 256; n += 1) {
        let c = n;
        for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    let c = 0xffffffff;
    for (let i = 0; i < bytes.length; i += 1) c = crcTable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  // The entry's path made safe, or a refusal: '..', absolute paths and drive
  // letters leave the folder.
  function entryPath(raw, where) {
    const p = raw.replace(/\\/g, '/');
    if (p.includes('\0')) throw refuse(where, 'an entry\'s name holds a NUL character');
    if (p.startsWith('/') || /^[A-Za-z]:/.test(p) || p.split('/').some(s => s === '..'))
      throw refuse(where, `the entry '${raw}' points outside the folder; refused`);
    return p.split('/').filter(s => s !== '' && s !== '.').join('/') + (p.endsWith('/') ? '/' : '');
  }

  async function inflate(data, size, where) {
    const out = new Uint8Array(size);
    let at = 0, tooLong = false;
    let inflater;
    try {
      inflater = new DecompressionStream('deflate-raw');
    } catch (e) {
      throw refuse(where, 'is deflated, and this browser cannot inflate (no DecompressionStream for deflate-raw): ' +
                          'drop the folder instead, or use a newer browser');
    }
    const reader = new Blob([data]).stream().pipeThrough(inflater).getReader();
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        if (at + value.length > size) {
          tooLong = true;
          reader.cancel().catch(() => {});
          break;
        }
        out.set(value, at);
        at += value.length;
      }
    } catch (e) {
      throw refuse(where, 'is corrupt: its compressed data does not inflate');
    }
    if (tooLong || at !== size) throw refuse(where, 'is corrupt: it does not inflate to its recorded size');
    return out;
  }

  async function fromZip(bytes, name) {
    const u8 = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
    const dv = new DataView(u8.buffer, u8.byteOffset, u8.byteLength);
    const u16 = at => dv.getUint16(at, true), u32 = at => dv.getUint32(at, true);
    const pk = u8.length >= 4 && u8[0] === 0x50 && u8[1] === 0x4b;
    if (u8.length > MAX_ZIP_BYTES) throw refuse(name, `is larger than ${mb(MAX_ZIP_BYTES)}: not an issue`);
    if (u8.length < 22) throw refuse(name, u8.length === 0 ? 'is empty' : pk ? 'is truncated' : 'is not a zip archive');
    // The end of the central directory: the last 22 bytes, or before a comment.
    let end = -1;
    for (let i = u8.length - 22; i >= Math.max(0, u8.length - 22 - 65535); i -= 1) {
      if (u32(i) === 0x06054b50 && i + 22 + u16(i + 20) === u8.length) { end = i; break; }
    }
    if (end < 0) throw refuse(name, pk ? 'is truncated or corrupt: the end of its central directory is missing' : 'is not a zip archive');
    const count = u16(end + 10), dirSize = u32(end + 12), dirAt = u32(end + 16);
    if ((end >= 20 && u32(end - 20) === 0x07064b50) || count === 0xffff || dirSize === 0xffffffff || dirAt === 0xffffffff)
      throw refuse(name, 'is a zip64 archive, which the page does not read: make an ordinary zip');
    if (u16(end + 4) !== 0 || u16(end + 6) !== 0 || u16(end + 8) !== count)
      throw refuse(name, 'is one part of a split archive, which the page does not read');
    if (count > MAX_FILES) throw refuse(name, `has ${count} entries, more than the ${MAX_FILES} an issue may have`);
    if (dirAt + dirSize > end) throw refuse(name, 'is truncated or corrupt: its central directory lies outside the file');

    const entries = [];
    const names = new TextDecoder('utf-8');
    for (let k = 0, p = dirAt; k < count; k += 1) {
      if (p + 46 > dirAt + dirSize || u32(p) !== 0x02014b50)
        throw refuse(name, `is corrupt: entry ${k + 1} of its central directory is damaged`);
      const flags = u16(p + 8), method = u16(p + 10), crc = u32(p + 16);
      const packed = u32(p + 20), size = u32(p + 24), local = u32(p + 42);
      const nameLength = u16(p + 28), next = p + 46 + nameLength + u16(p + 30) + u16(p + 32);
      if (next > dirAt + dirSize) throw refuse(name, `is corrupt: entry ${k + 1} of its central directory is damaged`);
      const raw = names.decode(u8.subarray(p + 46, p + 46 + nameLength));
      p = next;
      const path = entryPath(raw, name);
      if (path.endsWith('/') || path === '') continue;  // a folder
      const where = `${name}: '${raw}'`;
      if (packed === 0xffffffff || size === 0xffffffff || local === 0xffffffff)
        throw refuse(name, 'is a zip64 archive, which the page does not read: make an ordinary zip');
      if (flags & 1 || method === 99) throw refuse(where, 'is encrypted; the page reads no encrypted archives');
      if (method !== 0 && method !== 8)
        throw refuse(where, `is compressed with method ${method}${methods[method] ? ' (' + methods[method] + ')' : ''}; ` +
                            'the page reads stored and deflated entries only');
      entries.push({ path, raw, method, crc, packed, size, local });
    }

    const kept = entries.filter(e => !e.path.split('/').some(hidden));
    const root = issueRoot(kept.map(e => e.path), name);
    const files = [];
    let total = 0;
    for (const e of kept) {
      if (!e.path.startsWith(root)) continue;
      const where = `${name}: '${e.raw}'`;
      total += e.size;
      if (total > MAX_BYTES) throw refuse(name, `unpacks to more than ${mb(MAX_BYTES)}: not an issue`);
      if (e.local + 30 > dirAt || u32(e.local) !== 0x04034b50) throw refuse(where, 'is truncated or corrupt: its entry is missing');
      const at = e.local + 30 + u16(e.local + 26) + u16(e.local + 28);
      if (at + e.packed > dirAt) throw refuse(where, 'is truncated or corrupt: its data runs past the end');
      const data = u8.subarray(at, at + e.packed);
      let out;
      if (e.method === 0) {
        if (e.packed !== e.size) throw refuse(where, 'is corrupt: a stored entry of the wrong size');
        out = data.slice();
      } else {
        out = await inflate(data, e.size, where);
      }
      if (crc32(out) !== e.crc) throw refuse(where, 'is corrupt: its checksum does not match');
      files.push([e.path.slice(root.length), out]);
    }
    return { name: root ? root.slice(0, -1) : name.replace(/\.zip$/i, ''), files, bytes: total };
  }

  // --- A dropped folder --------------------------------------------------------
  // The browser's directory entries (webkitGetAsEntry); or, where it gives
  // none, a single dropped file, which must then be a zip.
  const isZipName = n => /\.zip$/i.test(n);
  function listing(dir, where) {
    return new Promise((resolve, reject) => {
      const reader = dir.createReader(), all = [];
      // readEntries hands over a folder in batches until an empty one.
      const next = () => reader.readEntries(batch => {
        if (batch.length === 0) { resolve(all); return; }
        all.push(...batch);
        if (all.length > MAX_FILES) { reject(refuse(where, `holds more than ${MAX_FILES} files: not an issue folder`)); return; }
        next();
      }, e => reject(refuse(where, `the folder ${dir.name} cannot be read (${e.name || e})`)));
      next();
    });
  }
  const fileOf = entry => new Promise((resolve, reject) => entry.file(resolve, reject));

  async function fromItems(items) {
    const entries = items.filter(i => i && typeof i.isDirectory === 'boolean');
    const files = items.filter(i => i && !entries.includes(i));
    if (entries.length === 1 && entries[0].isFile && isZipName(entries[0].name)) {
      const file = await fileOf(entries[0]);
      return fromZip(await sized(file, entries[0].name), entries[0].name);
    }
    if (files.length === 1 && entries.length === 0) {
      if (!isZipName(files[0].name) && !await looksLikeZip(files[0]))
        throw refuse(files[0].name, 'is neither an issue folder nor a zip of one');
      return fromZip(await sized(files[0], files[0].name), files[0].name);
    }
    if (entries.length === 0) throw new Error('Drop one issue folder, or one zip of it.');

    // The dropped folder, or the dropped files and folders as one.
    const single = entries.length === 1 && entries[0].isDirectory;
    const where = single ? entries[0].name : 'the dropped files';
    let top = single ? await listing(entries[0], where) : entries;
    top = top.filter(e => !hidden(e.name));
    let name = single ? entries[0].name : 'the dropped files';
    if (!top.some(e => e.isDirectory && e.name === 'slots')) {
      const found = [];
      for (const d of top.filter(e => e.isDirectory)) {
        const inner = (await listing(d, where)).filter(e => !hidden(e.name));
        if (inner.some(e => e.isDirectory && e.name === 'slots')) found.push([d.name, inner]);
      }
      issueRoot(found.map(([n]) => n + '/slots/'), where);  // refuses none or several
      [name, top] = found[0];
    }
    const out = [];
    let total = 0;
    const walk = async (list, prefix) => {
      for (const e of list) {
        if (hidden(e.name)) continue;
        if (e.isDirectory) {
          await walk(await listing(e, where), prefix + e.name + '/');
          continue;
        }
        if (out.length >= MAX_FILES) throw refuse(where, `holds more than ${MAX_FILES} files: not an issue folder`);
        const file = await fileOf(e);
        total += file.size;
        if (total > MAX_BYTES) throw refuse(where, `holds more than ${mb(MAX_BYTES)}: not an issue folder`);
        out.push([prefix + e.name, new Uint8Array(await file.arrayBuffer())]);
      }
    };
    await walk(top, '');
    return { name, files: out, bytes: total };
  }
  async function sized(file, name) {
    if (file.size > MAX_ZIP_BYTES) throw refuse(name, `is larger than ${mb(MAX_ZIP_BYTES)}: not an issue`);
    return new Uint8Array(await file.arrayBuffer());
  }
  async function looksLikeZip(file) {
    const head = new Uint8Array(await file.slice(0, 4).arrayBuffer());
    return head[0] === 0x50 && head[1] === 0x4b && (head[2] === 3 || head[2] === 5);
  }

  // --- A zip named by ?issue=URL --------------------------------------------------
  // Served beside the page: the same origin only, by the address asked for
  // and wherever a redirect ends.
  async function fetchZip(address) {
    let url;
    try {
      url = new URL(address, location.href);
    } catch (e) {
      throw refuse('?issue=' + address, 'is not an address');
    }
    const shown = url.origin === location.origin ? url.pathname + url.search : url.href;
    if (url.origin !== location.origin)
      throw refuse(shown, 'is on another site; the page opens only a zip served beside it (' + location.origin + ')');
    let response;
    try {
      response = await fetch(url.href, { credentials: 'same-origin' });
    } catch (e) {
      throw refuse(shown, 'cannot be fetched (' + (e.message || e) + ')');
    }
    if (new URL(response.url || url.href).origin !== location.origin)
      throw refuse(shown, 'redirects to another site; the page opens only a zip served beside it');
    if (!response.ok) throw refuse(shown, 'cannot be fetched: HTTP ' + response.status + (response.statusText ? ' ' + response.statusText : ''));
    if (Number(response.headers.get('Content-Length')) > MAX_ZIP_BYTES && !response.headers.get('Content-Encoding'))
      throw refuse(shown, `is larger than ${mb(MAX_ZIP_BYTES)}: not an issue`);
    const chunks = [];
    let received = 0;
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      received += value.length;
      if (received > MAX_ZIP_BYTES) {
        reader.cancel().catch(() => {});
        throw refuse(shown, `is larger than ${mb(MAX_ZIP_BYTES)}: not an issue`);
      }
      chunks.push(value);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const c of chunks) { bytes.set(c, at); at += c.length; }
    return fromZip(bytes, decodeURIComponent(url.pathname.split('/').pop()) || shown);
  }

  return { fromItems, fromZip, fetchZip, limits: { files: MAX_FILES, bytes: MAX_BYTES, zipBytes: MAX_ZIP_BYTES } };
})();
