// The page around the magazine: the start overlay, the canvas and its
// scaling, the input events, Web Audio, the message box, the closing screen.
// The program's side is display/web_platform.cpp; display/web/library.js
// connects the two.
'use strict';
(function () {
  const W = 800, H = 600;
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const overlay = document.getElementById('overlay');
  const start = document.getElementById('start');
  const closing = document.getElementById('closing');
  const box = document.getElementById('message');
  const context2d = canvas.getContext('2d', { alpha: false });
  const image = context2d ? context2d.createImageData(W, H) : null;

  // What a test or a curious reader can look at.
  const state = window.quorveline = {
    phase: 'loading',     // loading, ready, running, closed
    readyMs: 0,           // from navigation start to the start overlay
    status: null,         // the program's exit status
    audioContext: null,
    samplesPulled: 0,     // samples the audio nodes took from the program
    frames: 0,            // frames presented
    runs: 0,
    songs: [],            // songs[k]: song k's module, once the song maker has made it
    songMs: [],           // how long the song maker took for each
  };

  // --- Scaling: the largest 4:3 area; whole-number scales pixel-sharp --
  function layout() {
    const r = stage.getBoundingClientRect();
    const dpr = window.devicePixelRatio || 1;
    let w = Math.floor(Math.min(r.width, r.height * 4 / 3) * dpr);
    w -= w % 4;
    const sharp = w % W === 0;
    canvas.style.width = (w / dpr) + 'px';
    canvas.style.height = (w * 3 / 4 / dpr) + 'px';
    canvas.classList.toggle('sharp', sharp);
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  layout();

  // --- The program instance ---------------------------------------------
  let compiled = null;   // the WebAssembly module, compiled once
  let program = null;    // the running instance's Module
  const nodes = new Map();

  function loadCompiled() {
    const response = fetch('quorveline.wasm');
    const fromBytes = () => response.then(r => r.arrayBuffer()).then(b => WebAssembly.compile(b));
    if (WebAssembly.compileStreaming) {
      return WebAssembly.compileStreaming(fetch('quorveline.wasm')).catch(fromBytes);
    }
    return fromBytes();
  }
  function loadScript() {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = 'quorveline.js';
      s.onload = resolve;
      s.onerror = () => reject(new Error('quorveline.js did not load'));
      document.body.appendChild(s);
    });
  }
  Promise.all([loadCompiled(), loadScript()]).then(([module]) => {
    compiled = module;
    state.phase = 'ready';
    state.readyMs = performance.now();
    start.textContent = 'click to start';
  }).catch(e => {
    start.textContent = 'The magazine could not be loaded: ' + e.message;
    console.error(e);
  });

  // --- The songs: made from their sources while the page runs --------------
  // A Web Worker (songs-worker.js) makes them one after another, song 1
  // first; each goes to the running program as soon as it is there.
  function offerSong(m, k) {
    const bytes = state.songs[k];
    const p = m._malloc(bytes.length);
    m.HEAPU8.set(bytes, p);
    m._qv_web_song(k, p, bytes.length);
  }
  const songMaker = new Worker('songs-worker.js');
  songMaker.onmessage = e => {
    if (e.data.error) {
      console.error('The songs could not be made: ' + e.data.error);
      return;
    }
    state.songs[e.data.song] = e.data.bytes;
    state.songMs[e.data.song] = e.data.ms;
    if (program && program.started) offerSong(program, e.data.song);
  };

  function run() {
    if (!compiled || state.phase === 'running') return;
    ensureAudio();
    overlay.hidden = true;
    closing.hidden = true;
    state.phase = 'running';
    state.runs += 1;
    canvas.focus();
    // A fresh instance for every run: the program's state is its own.
    const m = program = {
      page: page,
      instantiateWasm: (imports, done) => {
        WebAssembly.instantiate(compiled, imports).then(instance => done(instance, compiled));
        return {};
      },
      // Before the program's first line runs: the songs made so far.
      onRuntimeInitialized: () => {
        m.started = true;
        state.songs.forEach((bytes, k) => offerSong(m, k));
      },
      print: text => console.log(text),
      printErr: text => console.warn(text),
      onAbort: what => {
        console.error('The magazine stopped: ' + what);
        page.finished(-1);
      },
    };
    window.createQuorveline(m);
  }
  overlay.addEventListener('click', run);
  overlay.addEventListener('keydown', e => { if (e.key === 'Enter' || e.key === ' ') run(); });
  document.getElementById('again').addEventListener('click', run);

  // --- Audio: one script node a device, pulling from the program ---------
  function ensureAudio() {
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    if (!state.audioContext) {
      try {
        state.audioContext = new AC({ sampleRate: 44100, latencyHint: 'interactive' });
      } catch (e) {
        state.audioContext = new AC();
      }
    }
    // Inside the click: browsers let a page's sound start only here.
    if (state.audioContext.state !== 'running') state.audioContext.resume();
  }

  // --- Input from the canvas ---------------------------------------------
  // Key numbers as display/platform.h counts them.
  const keys = {
    Escape: 0, F1: 1, F2: 2, F3: 3, F4: 4, F5: 5, F6: 6, F7: 7, F8: 8, F9: 9, F10: 10, F11: 11, F12: 12,
    PageUp: 13, PageDown: 14, Home: 15, End: 16, ArrowUp: 17, ArrowDown: 18,
    // For browsers that keep a function key: the digit row.
    Digit1: 1, Digit2: 2, Digit3: 3, Digit4: 4, Digit5: 5, Digit6: 6, Digit7: 7, Digit8: 8, Digit9: 9,
    Digit0: 10, Minus: 11, Equal: 12,
  };
  function keyEvent(e, down) {
    const k = keys[e.code];
    if (k === undefined || e.ctrlKey || e.altKey || e.metaKey) return;
    e.preventDefault();   // F5, F11, F12 and the page keys reach the magazine
    if (program) program._qv_web_key(k, down ? 1 : 0);
  }
  canvas.addEventListener('keydown', e => keyEvent(e, true));
  canvas.addEventListener('keyup', e => keyEvent(e, false));
  canvas.addEventListener('blur', () => { if (program) program._qv_web_focus_lost(); });

  function pointerAt(e) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * W / r.width);
    const y = Math.floor((e.clientY - r.top) * H / r.height);
    if (program) program._qv_web_pointer(Math.max(0, Math.min(W - 1, x)), Math.max(0, Math.min(H - 1, y)));
  }
  canvas.addEventListener('pointermove', e => pointerAt(e));
  canvas.addEventListener('pointerdown', e => {
    canvas.focus();
    if (e.button !== 0) return;
    canvas.setPointerCapture(e.pointerId);
    pointerAt(e);
    if (program) program._qv_web_button(1);
    e.preventDefault();
  });
  canvas.addEventListener('pointerup', e => {
    if (e.button !== 0) return;
    pointerAt(e);
    if (program) program._qv_web_button(0);
  });
  canvas.addEventListener('contextmenu', e => e.preventDefault());
  canvas.addEventListener('wheel', e => {
    e.preventDefault();
    // One event is one wheel message; a purely sideways scroll is none.
    if (e.deltaY === 0 && e.deltaX !== 0) return;
    if (program) program._qv_web_wheel(e.deltaY > 0 ? -1 : 1);
  }, { passive: false });

  document.getElementById('fullscreen').addEventListener('click', () => {
    const done = () => {
      canvas.focus();
      // Escape would otherwise only leave full screen.
      if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(() => {});
    };
    if (stage.requestFullscreen) stage.requestFullscreen().then(done, () => {});
  });

  // --- The platform's page side (display/web/library.js) -------------------
  const page = {
    open(width, height) {
      return context2d !== null && width === W && height === H;
    },
    present(rgba, width, height, wake) {
      image.data.set(rgba);
      context2d.putImageData(image, 0, 0);
      state.frames += 1;
      // The next animation frame; a hidden page gets none, so a timer too.
      let woken = false;
      const once = () => { if (!woken) { woken = true; wake(); } };
      requestAnimationFrame(once);
      setTimeout(once, 100);
    },
    close() {},
    hidePointer() { canvas.classList.add('nopointer'); },
    audioOpen(handle, rate) {
      const ac = state.audioContext;
      if (!ac) return 'Web Audio is not available in this browser';
      if (ac.sampleRate !== rate) return 'The audio output runs at ' + ac.sampleRate + ' Hz, not ' + rate + ' Hz';
      const node = ac.createScriptProcessor(2048, 0, 1);
      const m = program;
      node.onaudioprocess = e => {
        const out = e.outputBuffer.getChannelData(0);
        const ptr = m._qv_web_audio_fill(handle, out.length, e.playbackTime);
        if (ptr === 0) { out.fill(0); return; }
        out.set(m.HEAPF32.subarray(ptr >> 2, (ptr >> 2) + out.length));
        state.samplesPulled += out.length;
      };
      nodes.set(handle, node);
      return null;
    },
    audioResume(handle) {
      const node = nodes.get(handle);
      if (node) node.connect(state.audioContext.destination);
    },
    audioClose(handle) {
      const node = nodes.get(handle);
      if (!node) return;
      node.onaudioprocess = null;
      node.disconnect();
      nodes.delete(handle);
    },
    audioTime() { return state.audioContext ? state.audioContext.currentTime : 0; },
    message(caption, text, wake) {
      document.getElementById('message-caption').textContent = caption;
      document.getElementById('message-text').textContent = text;
      box.hidden = false;
      const ok = document.getElementById('message-ok');
      ok.focus();
      ok.onclick = () => { box.hidden = true; ok.onclick = null; canvas.focus(); wake(); };
    },
    finished(status) {
      state.status = status;
      state.phase = 'closed';
      for (const handle of Array.from(nodes.keys())) page.audioClose(handle);
      program = null;
      canvas.classList.remove('nopointer');
      document.getElementById('closing-text').textContent =
        status === 0 ? 'Thanks for reading issue 42.'
        : status === 255 ? 'The magazine could not open its screen in this browser.'
        : 'The magazine stopped with an error (the browser\'s console has it).';
      closing.hidden = false;
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    },
  };
})();
