// The page's song maker (tools/xmgen/xmgen_web.cpp) for JavaScript: the
// Web Worker of the page (songs-worker.js) and the Node test call
//   Module.makeSong(songFile, songBytes, creditsFile, creditsBytes)
// with the sources' bytes (Uint8Array); it returns the module's bytes as a
// Uint8Array of their own, or throws an Error with "file:line: reason".
Module['makeSong'] = function (songFile, songBytes, creditsFile, creditsBytes) {
  const copy = bytes => {
    const p = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, p);
    return p;
  };
  const text = s => copy(new TextEncoder().encode(s + '\0'));
  const names = [text(songFile), text(creditsFile)];
  const song = copy(songBytes), credits = copy(creditsBytes);
  try {
    if (!_qv_songs_make(names[0], song, songBytes.length, names[1], credits, creditsBytes.length))
      throw new Error(UTF8ToString(_qv_songs_message()));
    const data = _qv_songs_data();
    return HEAPU8.slice(data, data + _qv_songs_size());
  } finally {
    for (const p of [song, credits].concat(names)) _free(p);
  }
};
