// The page's song maker, in a Web Worker of its own: fetches the four songs'
// sources and the credits, makes each module with xmgen's code compiled to
// WebAssembly (quorveline-songs.js and .wasm), song 1 first, and posts it to
// the page as soon as it is done: { song: k, bytes, ms }. A failure posts
// { error: text }. No memory is shared with the page: the bytes are moved.
'use strict';
importScripts('quorveline-songs.js');

const get = name => fetch(name).then(r => {
  if (!r.ok) throw new Error(name + ': HTTP ' + r.status);
  return r.arrayBuffer();
}).then(b => new Uint8Array(b));

const songFiles = [1, 2, 3, 4].map(k => 'songs/song' + k + '.txt');
Promise.all([createQuorvelineSongs(), get('songs/credits.txt')].concat(songFiles.map(get)))
  .then(([maker, credits, ...sources]) => {
    sources.forEach((source, i) => {
      const t0 = performance.now();
      const bytes = maker.makeSong(songFiles[i], source, 'songs/credits.txt', credits);
      postMessage({ song: i + 1, bytes: bytes, ms: performance.now() - t0 }, [bytes.buffer]);
    });
  })
  .catch(e => postMessage({ error: String(e && e.message || e) }));
