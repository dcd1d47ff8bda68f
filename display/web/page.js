// The page around the magazine: loading with its progress, the start
// overlay, the canvas and its scaling, the controls beside it, the input
// events (keys, mouse, wheel, touch), the pacing of the frames, Web Audio,
// the message box, the closing screen; an issue folder or zip dropped onto
// the page or named by ?issue=URL, shown by the editor's build of the
// program. The program's side is display/web_platform.cpp;
// display/web/library.js connects the two.
'use strict';
(function () {
  // The program's own numbers (the frame, the sample rate, the reader's
  // frame rate, the key numbers), written in by the build from its headers
  // (app/page_constants.cpp).
  const PROGRAM = JSON.parse('@QV_PAGE_CONSTANTS@');
  const W = PROGRAM.width, H = PROGRAM.height;
  const WASM_BYTES = Number('@QV_WASM_BYTES@') || 0;  // written in by the build
  const EDITOR_WASM_BYTES = Number('@QV_EDITOR_WASM_BYTES@') || 0;
  // A zip of an issue folder served beside the page, to show instead of
  // the issue compiled in.
  const issueAddress = new URLSearchParams(location.search).get('issue');
  const $ = id => document.getElementById(id);
  const app = $('app'), stage = $('stage'), canvas = $('screen'), overlay = $('overlay');
  const closing = $('closing'), box = $('message'), controls = $('controls');
  const context2d = canvas.getContext('2d', { alpha: false });
  const image = context2d ? context2d.createImageData(W, H) : null;
  const coarse = window.matchMedia && matchMedia('(pointer: coarse)').matches;

  // What a test or a curious reader can look at.
  const state = window.quorveline = {
    phase: 'loading',     // loading, ready, running, closed
    readyMs: 0,           // from navigation start to the start overlay
    loaded: 0,            // bytes of the program received
    total: WASM_BYTES,    // of how many
    status: null,         // the program's exit status
    audioContext: null,
    audioOutput: null,    // 'worklet' or 'script': how the devices reach the speakers
    samplesPulled: 0,     // samples the audio outputs took from the program
    frames: 0,            // frames presented
    reader: false,        // the program is in the reader (its frames paced)
    runs: 0,
    songs: [],            // songs[k]: song k's module, once the song maker has made it
    songMs: [],           // how long the song maker took for each
    alive: () => runs.filter(r => r.deref()).length,  // runs whose program is not yet collected
    // What the program shows: 'topLine', 'lines' (of the article), 'skin', 'tune', 'problems' (the rows
    // of the box that lists an issue's errors).
    probe: what => program && program.started
      ? program._qv_web_probe(['topLine', 'lines', 'skin', 'tune', 'problems'].indexOf(what)) : -1,
    issue: null,          // the issue shown instead of the compiled-in one: { name, files, bytes }
    issueError: null,     // why the last issue dropped or named was refused
    issueMs: 0,           // from its drop to its first frame on the screen
    editorLoaded: false,  // the editor's build of the program was fetched
    // The test's way in: what a drop hands over (directory entries or files).
    openDropped: items => openIssue(reader => reader.fromItems(items)),
    // The running program's arguments, and the issue's files in its file system.
    programArguments: () => (program ? program.arguments.slice() : null),
    issueFiles: () => {
      if (!program || !program.FS) return [];
      const out = [], fs = program.FS;
      const walk = dir => fs.readdir(dir).filter(n => n !== '.' && n !== '..').forEach(n => {
        const p = dir + '/' + n;
        if (fs.isDir(fs.stat(p).mode)) walk(p);
        else out.push(p);
      });
      const args = program.arguments, dir = args[args.indexOf('--issue') + 1];
      if (args.includes('--issue') && fs.analyzePath(dir).exists) walk(dir);
      return out;
    },
  };

  // "tap" on a touch screen, "click" elsewhere.
  if (coarse) document.querySelectorAll('.verb').forEach(e => { e.textContent = e.textContent.replace('click', 'tap'); });

  // --- Layout: the largest 4:3 picture; the controls beside it where it
  // leaves room, under it where not; a notice on a phone held upright. ----
  function layout() {
    const vw = app.clientWidth, vh = app.clientHeight;
    app.classList.toggle('portrait', coarse && vh > vw && vw < 700);
    const margin = (vw - vh * 4 / 3) / 2;
    const beside = margin >= 96;
    app.classList.toggle('margins', beside);
    app.classList.toggle('bar', !beside);
    app.style.setProperty('--margin', beside ? Math.floor(margin) + 'px' : '0px');
    app.style.setProperty('--bar', beside ? '0px' : controls.offsetHeight + 'px');
    const r = stage.getBoundingClientRect();
    const dpr = window.devicePixelRatio || 1;
    let w = Math.floor(Math.min(r.width, r.height * 4 / 3) * dpr);
    w -= w % 4;
    canvas.style.width = (w / dpr) + 'px';
    canvas.style.height = (w * 3 / 4 / dpr) + 'px';
    canvas.classList.toggle('sharp', w % W === 0);
  }
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  document.addEventListener('webkitfullscreenchange', layout);

  // The intro's tunes, F1 ... F12.
  for (let k = 1; k <= 12; k += 1) {
    const b = document.createElement('button');
    b.type = 'button';
    b.dataset.key = String(k);
    b.textContent = String(k);
    b.title = 'tune ' + k + ' (F' + k + ')';
    $('tunes').appendChild(b);
  }
  function showPicks() {
    const running = state.phase === 'running';
    $('tunes').hidden = !running || state.reader;
    $('skins').hidden = !running || !state.reader;
    layout();
  }
  layout();

  // --- Loading: the program once, with its progress ----------------------
  let compiled = null;   // the WebAssembly module, compiled once
  let program = null;    // the running instance's Module
  let startWhenReady = null;  // a start asked for while loading: its options
  const runs = [];       // a weak reference to every run's Module

  function progress(bytes) {
    state.loaded = bytes;
    const total = state.total || bytes;
    const pct = total > 0 ? Math.min(100, Math.round(bytes * 100 / total)) : 0;
    $('progress-bar').style.width = pct + '%';
    $('progress').setAttribute('aria-valuenow', String(pct));
    const mb = n => (n / 1048576).toFixed(1);
    if (state.phase === 'loading')
      $('status').textContent = bytes < total ? 'loading ' + mb(bytes) + ' of ' + mb(total) + ' MB' : 'getting ready…';
  }
  // A program's compiled module, counted into the progress when asked.
  async function loadCompiled(name, counted) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    if (!counted) return WebAssembly.compile(await response.arrayBuffer());
    if (!state.total && !response.headers.get('Content-Encoding'))
      state.total = Number(response.headers.get('Content-Length')) || 0;
    let received = 0;
    if (response.body && window.TransformStream && WebAssembly.compileStreaming) {
      // Compiled as it arrives, counted on the way.
      const counted = response.body.pipeThrough(new TransformStream({
        transform(chunk, out) { received += chunk.byteLength; progress(received); out.enqueue(chunk); },
      }));
      return WebAssembly.compileStreaming(new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }));
    }
    const chunks = [];
    if (response.body) {
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        received += value.byteLength;
        progress(received);
      }
    } else {
      chunks.push(new Uint8Array(await response.arrayBuffer()));
    }
    const bytes = new Uint8Array(received || chunks[0].byteLength);
    let at = 0;
    for (const c of chunks) { bytes.set(c, at); at += c.byteLength; }
    return WebAssembly.compile(bytes);
  }
  function loadScript(name) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = name;
      s.onload = resolve;
      s.onerror = () => reject(new Error(name + ' did not load'));
      document.body.appendChild(s);
    });
  }
  // The editor's build of the program (the issue library and --issue in)
  // and the page's issue reader: only when an issue comes.
  let editorCompiled = null;
  let editorLoad = null, readerLoad = null;
  function loadEditor(counted) {
    if (!editorLoad) {
      state.editorLoaded = true;
      editorLoad = Promise.all([loadCompiled('quorveline-editor.wasm', counted), loadScript('quorveline-editor.js')])
        .then(([module]) => { editorCompiled = module; });
      editorLoad.catch(() => { editorLoad = null; });
    }
    return editorLoad;
  }
  function issueReader() {
    if (!readerLoad) {
      readerLoad = loadScript('issue-reader.js').then(() => window.QuorvelineIssue);
      readerLoad.catch(() => { readerLoad = null; });
    }
    return readerLoad;
  }
  progress(0);
  const firstIssue = issueAddress === null ? null : issueReader().then(reader => reader.fetchZip(issueAddress));
  if (issueAddress !== null) state.total = EDITOR_WASM_BYTES;
  Promise.all(issueAddress === null ? [loadCompiled('quorveline.wasm', true), loadScript('quorveline.js')]
                                    : [loadEditor(true), firstIssue]).then(([module, issue]) => {
    if (issueAddress === null) compiled = module;
    else if (!state.issue) showIssue(issue);
    state.readyMs = performance.now();
    $('progress').classList.add('done');
    if (state.phase !== 'loading') return;   // an issue dropped meanwhile runs
    state.phase = 'ready';
    $('status').textContent = '';
    if (startWhenReady) run(startWhenReady);
    else if (!coarse && document.activeElement === document.body) $('start').focus({ preventScroll: true });
  }).catch(e => {
    $('progress').classList.add('done');
    if (state.phase !== 'loading') return;
    state.phase = 'failed';
    if (issueAddress === null) {
      $('status').textContent = 'The magazine could not be loaded: ' + e.message;
      console.error(e);
      return;
    }
    state.issueError = e.message;
    $('status').textContent = 'The issue could not be opened: ' + e.message;
    $('own-issue').hidden = false;
    console.warn(e.message);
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
  const songMaker = window.Worker ? new Worker('songs-worker.js') : null;
  if (!songMaker) console.error('The songs cannot be made: this browser has no Web Workers');
  else songMaker.onmessage = e => {
    if (e.data.error) {
      console.error('The songs could not be made: ' + e.data.error);
      return;
    }
    state.songs[e.data.song] = e.data.bytes;
    state.songMs[e.data.song] = e.data.ms;
    if (program && program.started) offerSong(program, e.data.song);
  };

  // --- Starting a run --------------------------------------------------------
  // A start asked for while loading happens as soon as the program is
  // there; the sound is allowed from this gesture on (Safari wants the audio
  // context made and resumed inside it).
  function start(options) {
    ensureAudio();
    if (state.phase === 'running' || state.phase === 'failed') return;
    if (!(state.issue ? editorCompiled : compiled)) {
      startWhenReady = options;
      $('status').textContent = 'starting as soon as it is loaded…';
      return;
    }
    run(options);
  }
  function run(options) {
    if (state.phase === 'running') return;
    const issue = state.issue;
    startWhenReady = null;
    overlay.hidden = true;
    closing.hidden = true;
    state.phase = 'running';
    state.reader = false;
    state.runs += 1;
    canvas.tabIndex = 0;
    canvas.focus({ preventScroll: true });
    resumeAudio();
    showPicks();
    // A fresh instance for every run: the program's state is its own.
    const module = issue ? editorCompiled : compiled;
    const m = program = {
      page: null,
      arguments: (options.intro ? [] : ['--no-intro']).concat(issue ? ['--issue', issueFolder(issue), '--watch'] : []),
      instantiateWasm: (imports, done) => {
        WebAssembly.instantiate(module, imports).then(instance => done(instance, module));
        return {};
      },
      // The issue's files, into the program's file system before it starts.
      preRun: issue ? [() => writeIssue(m.FS, issueFolder(issue), issue)] : [],
      // Before the program's first line runs: the songs made so far.
      onRuntimeInitialized: () => {
        m.started = true;
        state.songs.forEach((bytes, k) => offerSong(m, k));
      },
      print: text => console.log(text),
      printErr: text => console.warn(text),
      onAbort: what => {
        if (program !== m) return;
        console.error('The magazine stopped: ' + what);
        page.finished(-1);
      },
    };
    m.page = pageOf(m);
    if (window.WeakRef) runs.push(new WeakRef(m));
    (issue ? window.createQuorvelineEditor : window.createQuorveline)(m);
  }
  // The platform's page side for one run: a run replaced by another (an
  // issue dropped while it ran) is no longer woken, shown or heard, and is
  // collected.
  function pageOf(m) {
    const stale = { open: false, audioOpen: 'the run was replaced' };
    const own = {};
    for (const [name, f] of Object.entries(page))
      own[name] = (...args) => (program === m ? f(...args) : stale[name]);
    return own;
  }
  function replaceRun() {
    if (state.phase !== 'running') return;
    for (const handle of Array.from(outputs.keys())) page.audioClose(handle);
    if (closeMessage) closeMessage(false);
    program = null;
    state.phase = 'closed';
    state.reader = false;
  }

  // --- An issue from outside: dropped, or named by ?issue= -----------------
  // The editor's build watches its issue: an issue dropped while it runs
  // replaces the files it reads, and it shows the new edition keeping its
  // view (or its errors in a box over the last good one; over an empty
  // page when it is broken from the start).
  function removeTree(fs, dir) {
    for (const n of fs.readdir(dir)) {
      if (n === '.' || n === '..') continue;
      const p = dir + '/' + n;
      if (fs.isDir(fs.stat(p).mode)) { removeTree(fs, p); fs.rmdir(p); } else fs.unlink(p);
    }
  }
  // The folder in the program's file system is named as the dropped one
  // (relative: the program's messages name its files as the editor knows
  // them, "issue43/slots/11-editorial.txt:3: ...").
  const issueFolder = issue => (/^[A-Za-z0-9][\w.-]{0,63}$/.test(issue.name) ? issue.name : 'issue');
  function writeIssue(fs, dir, issue) {
    if (fs.analyzePath(dir).exists) removeTree(fs, dir);
    fs.mkdirTree(dir);
    for (const [path, bytes] of issue.files) {
      const slash = path.lastIndexOf('/');
      if (slash > 0) fs.mkdirTree(dir + '/' + path.slice(0, slash));
      fs.writeFile(dir + '/' + path, bytes);
    }
  }
  // The issue's own title line (fixed.txt) where the page names the issue,
  // its number and date taken from the database's issue line; a title with
  // other keys is named by its folder.
  function issueTitle(issue) {
    const text = path => {
      const file = issue.files.find(([p]) => p === path);
      return file ? new TextDecoder().decode(file[1]) : '';
    };
    const m = /^title\s*=\s*"([^"]*)"/m.exec(text('fixed.txt'));
    if (!m) return issue.name;
    const line = /^issue\s+(\d+)\s+(\S+)/m.exec(text('db/releases.txt'));
    const title = m[1].replace(/\{issue\.number\}/g, line ? line[1] : '?').replace(/\{issue\.date\}/g, line ? line[2] : '?');
    return /[{}]/.test(title) ? issue.name : title.trim();
  }
  function showIssue(issue) {
    state.issue = issue;
    state.issueError = null;
    const title = issueTitle(issue);
    document.querySelector('#overlay .issue').textContent = title + ' (from ' + issue.name + ')';
    canvas.setAttribute('aria-label', title);
  }
  // The page's own notices about an issue: reading, refused.
  function notice(text, refused) {
    const n = $('notice');
    n.hidden = text === null;
    if (text === null) return;
    $('notice-text').textContent = text;
    n.classList.toggle('refused', !!refused);
    $('notice-close').hidden = !refused;
  }
  $('notice-close').addEventListener('click', () => notice(null));
  let opening = 0;   // the latest issue asked for: an earlier one that ends later is not shown
  async function openIssue(read) {
    const mine = ++opening;
    const t0 = performance.now();
    ensureAudio();
    notice('reading the issue…');
    try {
      const issue = await read(await issueReader());
      if (!editorCompiled) notice('loading the editor…');
      await loadEditor(false);
      if (mine !== opening) return;
      notice(null);
      showIssue(issue);
      if (state.phase === 'running' && program && program.FS && program.arguments.includes('--watch')) {
        const args = program.arguments;
        writeIssue(program.FS, args[args.indexOf('--issue') + 1], issue);
        state.issueMs = 0;
        issueStarted = t0;
        program._qv_web_folder_changed();
        return;
      }
      replaceRun();
      state.issueMs = 0;
      issueStarted = t0;
      run({ intro: false });
    } catch (e) {
      if (mine !== opening) return;
      state.issueError = e.message;
      notice('The issue was not opened: ' + e.message, true);
      console.warn(e.message);
    }
  }
  let issueStarted = 0;   // when the issue now starting was dropped
  const hasFiles = e => e.dataTransfer && Array.from(e.dataTransfer.types || []).includes('Files');
  window.addEventListener('dragover', e => {
    if (!hasFiles(e)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = 'copy';
    app.classList.add('dropping');
  });
  window.addEventListener('dragleave', e => { if (!e.relatedTarget) app.classList.remove('dropping'); });
  window.addEventListener('drop', e => {
    app.classList.remove('dropping');
    if (!hasFiles(e)) return;
    e.preventDefault();
    // The entries are there only during the event: taken now, read after.
    const dt = e.dataTransfer;
    const items = dt.items ? Array.from(dt.items).filter(i => i.kind === 'file')
      .map(i => (i.webkitGetAsEntry && i.webkitGetAsEntry()) || i.getAsFile()) : Array.from(dt.files);
    openIssue(reader => reader.fromItems(items));
  });
  overlay.addEventListener('click', e => start({ intro: !e.target.closest('#start-reader') }));
  $('again').addEventListener('click', () => start({ intro: true }));
  $('again-reader').addEventListener('click', () => start({ intro: false }));

  // --- Audio: one output a device, pulling from the program ---------------
  // An AudioWorklet where the browser has one (its processor asks the page
  // for blocks and queues them; nothing is shared between the threads), a
  // script node elsewhere.
  const outputs = new Map();   // handle -> { node, program }
  let worklet = null;          // a promise: true once the processor is there, false if it cannot be
  function processorSource() {
    class QuorvelineOutput extends AudioWorkletProcessor {
      constructor() {
        super();
        this.queue = [];
        this.offset = 0;
        this.queued = 0;   // samples in the queue
        this.asked = 0;    // samples asked for, not yet come
        this.stopped = false;
        this.port.onmessage = e => {
          if (e.data === 'stop') { this.stopped = true; return; }
          this.queue.push(e.data);
          this.queued += e.data.length;
          this.asked = Math.max(0, this.asked - e.data.length);
        };
        this.ask();
      }
      // Keeps 4096 samples queued or on their way, asked for 2048 at a time
      // with the context time at which the first of them will play.
      ask() {
        while (this.queued + this.asked < 4096) {
          this.port.postMessage({ samples: 2048, time: currentTime + (this.queued + this.asked) / sampleRate });
          this.asked += 2048;
        }
      }
      process(inputs, outputs) {
        const out = outputs[0][0];
        let i = 0;
        while (i < out.length && this.queue.length > 0) {
          const block = this.queue[0];
          const n = Math.min(out.length - i, block.length - this.offset);
          out.set(block.subarray(this.offset, this.offset + n), i);
          i += n;
          this.offset += n;
          this.queued -= n;
          if (this.offset === block.length) { this.queue.shift(); this.offset = 0; }
        }
        out.fill(0, i);
        if (!this.stopped) this.ask();
        return !this.stopped;
      }
    }
    registerProcessor('quorveline-output', QuorvelineOutput);
  }
  function ensureAudio() {
    const AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    if (!state.audioContext) {
      try {
        state.audioContext = new AC({ sampleRate: PROGRAM.sampleRate, latencyHint: 'interactive' });
      } catch (e) {
        state.audioContext = new AC();
      }
      const ac = state.audioContext;
      if (ac.audioWorklet && window.AudioWorkletNode && window.Blob && window.URL) {
        const url = URL.createObjectURL(new Blob(['(' + processorSource.toString() + ')();'],
                                                 { type: 'text/javascript' }));
        worklet = ac.audioWorklet.addModule(url).then(() => true, e => {
          console.warn('No AudioWorklet (' + e.message + '): the audio goes through a script node');
          return false;
        }).finally(() => URL.revokeObjectURL(url));
      } else {
        worklet = Promise.resolve(false);
      }
    }
    resumeAudio();
  }
  function resumeAudio() {
    const ac = state.audioContext;
    if (ac && ac.state !== 'running' && ac.state !== 'closed') ac.resume().catch(() => {});
  }
  function suspendAudio() {
    const ac = state.audioContext;
    if (ac && ac.state === 'running') ac.suspend().catch(() => {});
  }
  // A hidden page makes no sound and costs nothing; it resumes on return.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) suspendAudio();
    else if (state.phase === 'running') resumeAudio();
  });
  function connectOutput(handle, m, useWorklet) {
    const ac = state.audioContext;
    const entry = outputs.get(handle);
    if (!entry || entry.program !== m || entry.node) return;
    const fill = (samples, time, into) => {
      const ptr = m._qv_web_audio_fill(handle, samples, time);
      if (ptr === 0) return false;
      into.set(m.HEAPF32.subarray(ptr >> 2, (ptr >> 2) + samples));
      state.samplesPulled += samples;
      return true;
    };
    let node;
    if (useWorklet) {
      node = new AudioWorkletNode(ac, 'quorveline-output', { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1] });
      node.port.onmessage = e => {
        const block = new Float32Array(e.data.samples);
        if (outputs.get(handle) === entry) fill(e.data.samples, e.data.time, block);
        node.port.postMessage(block, [block.buffer]);
      };
      state.audioOutput = 'worklet';
    } else {
      node = ac.createScriptProcessor(2048, 0, 1);
      node.onaudioprocess = e => {
        const out = e.outputBuffer.getChannelData(0);
        if (!fill(out.length, e.playbackTime, out)) out.fill(0);
      };
      state.audioOutput = 'script';
    }
    entry.node = node;
    node.connect(ac.destination);
  }

  // --- Keys ---------------------------------------------------------------
  // The program's key numbers by the keys' codes.
  const K = PROGRAM.keys;
  const keys = {
    Escape: K.Escape, PageUp: K.PageUp, PageDown: K.PageDown, Home: K.Home, End: K.End, ArrowUp: K.Up,
    ArrowDown: K.Down,
  };
  // F1 ... F12, and for browsers that keep a function key the digit row.
  ['Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit5', 'Digit6', 'Digit7', 'Digit8', 'Digit9', 'Digit0', 'Minus',
   'Equal'].forEach((code, i) => { keys['F' + (i + 1)] = keys[code] = K['F' + (i + 1)]; });
  const fullscreenElement = () => document.fullscreenElement || document.webkitFullscreenElement || null;
  // A browser that leaves full screen on Escape itself may still hand the
  // page that Escape just after: it is not the magazine's either.
  let leftFullscreenAt = -1e9, leavingFullscreen = false;
  const forwarded = new Set();  // keys whose press the program has had, until released
  document.addEventListener('fullscreenchange', () => {
    if (!fullscreenElement() && !leavingFullscreen) leftFullscreenAt = performance.now();
    leavingFullscreen = false;
  });
  function keyEvent(e, down) {
    if (state.phase === 'running') resumeAudio();   // a run a drop started may still be silent
    const k = keys[e.code];
    if (k === undefined || e.ctrlKey || e.altKey || e.metaKey) return;
    e.preventDefault();   // F5, F11, F12 and the page keys reach the magazine
    if (down && k === K.Escape && (fullscreenElement() || performance.now() - leftFullscreenAt < 150)) {
      // Escape in full screen leaves full screen, and only that.
      if (fullscreenElement()) exitFullscreen();
      return;
    }
    // The repeats of a press that went elsewhere (full screen, the message
    // box) are not presses either.
    if (down && e.repeat && !forwarded.has(e.code)) return;
    if (down) forwarded.add(e.code);
    else forwarded.delete(e.code);
    if (program) program._qv_web_key(k, down ? 1 : 0);
  }
  canvas.addEventListener('keydown', e => keyEvent(e, true));
  canvas.addEventListener('keyup', e => keyEvent(e, false));
  canvas.addEventListener('blur', () => {
    forwarded.clear();
    if (program) program._qv_web_focus_lost();
  });
  // A press of a key, from a control; its data-key n stands for Fn.
  function pressKey(k) {
    if (!program) return;
    program._qv_web_key(k, 1);
    program._qv_web_key(k, 0);
  }
  controls.addEventListener('click', e => {
    const b = e.target.closest('button[data-key]');
    if (!b) return;
    pressKey(K['F' + b.dataset.key]);
    if (!coarse) canvas.focus({ preventScroll: true });  // the keys go on working
  });

  // --- Mouse, pen and touch on the picture ---------------------------------
  function framePoint(e) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * W / r.width);
    const y = Math.floor((e.clientY - r.top) * H / r.height);
    return [Math.max(0, Math.min(W - 1, x)), Math.max(0, Math.min(H - 1, y))];
  }
  function pointerTo(p) { if (program) program._qv_web_pointer(p[0], p[1]); }
  function button(down) { if (program) program._qv_web_button(down ? 1 : 0); }

  // A touch is a press only if it stays put: one that moves more than a few
  // pixels swipes the text (in the reader) and presses nothing. A tap is a
  // left click where it touched; a touch on the scrollbar drags as the
  // mouse does.
  const kSlop = 8;   // CSS pixels
  let touch = null;  // { id, x, y, at: frame point, mode: 'pending' | 'swipe' | 'drag' | 'none', lastY }
  function framePixelsPerCss() { return H / canvas.getBoundingClientRect().height; }
  canvas.addEventListener('pointerdown', e => {
    if (state.phase === 'running') resumeAudio();
    canvas.focus({ preventScroll: true });
    if (e.pointerType === 'touch') {
      e.preventDefault();
      if (!e.isPrimary || touch) return;
      canvas.setPointerCapture(e.pointerId);
      const at = framePoint(e);
      touch = { id: e.pointerId, x: e.clientX, y: e.clientY, at: at, mode: 'pending', lastY: e.clientY };
      if (state.reader && program && program.started && program._qv_web_on_scrollbar(at[0], at[1])) {
        touch.mode = 'drag';
        pointerTo(at);
        button(true);
      }
      return;
    }
    if (e.button !== 0) return;
    canvas.setPointerCapture(e.pointerId);
    pointerTo(framePoint(e));
    button(true);
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', e => {
    if (e.pointerType !== 'touch') { pointerTo(framePoint(e)); return; }
    if (!touch || e.pointerId !== touch.id) return;
    if (touch.mode === 'drag') { pointerTo(framePoint(e)); return; }
    if (touch.mode === 'pending' && Math.hypot(e.clientX - touch.x, e.clientY - touch.y) > kSlop) {
      touch.mode = state.reader ? 'swipe' : 'none';
      if (touch.mode === 'swipe' && program) {
        program._qv_web_swipe(0, 0, e.timeStamp);
        touch.lastY = touch.y;
      }
    }
    if (touch.mode === 'swipe' && program) {
      // The finger up moves the text up: the lines on.
      program._qv_web_swipe(1, (touch.lastY - e.clientY) * framePixelsPerCss(), e.timeStamp);
      touch.lastY = e.clientY;
    }
  });
  function endTouch(e, cancelled) {
    if (!touch || e.pointerId !== touch.id) return;
    if (touch.mode === 'pending' && !cancelled) {
      pointerTo(touch.at);
      button(true);
      button(false);
    } else if (touch.mode === 'drag') {
      button(false);
    } else if (touch.mode === 'swipe' && program) {
      program._qv_web_swipe(2, 0, cancelled ? NaN : e.timeStamp);  // a cancelled swipe does not glide
    }
    touch = null;
  }
  canvas.addEventListener('pointerup', e => {
    if (e.pointerType === 'touch') { endTouch(e, false); return; }
    if (e.button !== 0) return;
    pointerTo(framePoint(e));
    button(false);
  });
  canvas.addEventListener('pointercancel', e => {
    if (e.pointerType === 'touch') endTouch(e, true);
    else button(false);
  });
  canvas.addEventListener('contextmenu', e => e.preventDefault());
  canvas.addEventListener('wheel', e => {
    e.preventDefault();
    // By distance: the platform counts whole notches (a sideways scroll has none).
    if (program) program._qv_web_wheel(e.deltaY, e.deltaMode);
  }, { passive: false });

  // --- Full screen -----------------------------------------------------------
  const requestFs = app.requestFullscreen || app.webkitRequestFullscreen;
  function exitFullscreen() {
    const exit = document.exitFullscreen || document.webkitExitFullscreen;
    if (!exit) return;
    leavingFullscreen = true;
    Promise.resolve(exit.call(document)).catch(() => { leavingFullscreen = false; });
  }
  const fsButton = $('fullscreen');
  fsButton.hidden = !requestFs || document.fullscreenEnabled === false;
  layout();
  fsButton.addEventListener('click', () => {
    if (fullscreenElement()) { exitFullscreen(); return; }
    Promise.resolve(requestFs.call(app)).then(() => {
      canvas.focus({ preventScroll: true });
      // The function keys reach the magazine; Escape stays the browser's,
      // to leave full screen.
      const fkeys = [];
      for (let k = 1; k <= 12; k += 1) fkeys.push('F' + k);
      if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(fkeys).catch(() => {});
    }, () => {});
  });
  document.addEventListener('fullscreenchange', () => {
    fsButton.textContent = fullscreenElement() ? 'leave full screen' : 'full screen';
  });

  // --- Pacing --------------------------------------------------------------
  // The reader's frames on a 60 Hz grid, each at the first animation frame
  // at or after its time (a display slower than 60 Hz: every animation
  // frame); the intro's at every animation frame.
  const kReaderFrameMs = 1000 / PROGRAM.readerFramesPerSecond;
  let nextDue = 0;
  function waitFrame(wake) {
    let woken = false;
    const once = () => { if (!woken) { woken = true; wake(); } };
    const onFrame = t => {
      if (woken) return;
      if (state.reader) {
        if (t < nextDue - 2) { requestAnimationFrame(onFrame); return; }
        nextDue = t > nextDue + kReaderFrameMs ? t + kReaderFrameMs : nextDue + kReaderFrameMs;
      }
      once();
    };
    requestAnimationFrame(onFrame);
    // A hidden page gets no animation frames.
    setTimeout(once, 100);
  }

  // --- The message box: OK, Return, Space or Escape close it; that key or
  // click goes no further. ---------------------------------------------------
  let closeMessage = null;   // closes the box that is open; false: without waking its run
  function showMessage(caption, text, wake) {
    $('message-caption').textContent = caption;
    $('message-text').textContent = text;
    box.hidden = false;
    const ok = $('message-ok');
    let closed = false;
    const close = (resume = true) => {
      if (closed) return;
      closed = true;
      closeMessage = null;
      box.hidden = true;
      ok.onclick = null;
      document.removeEventListener('keydown', onKey, true);
      canvas.focus({ preventScroll: true });
      if (resume) wake();
    };
    closeMessage = close;
    const onKey = e => {
      if (e.key === 'Enter' || e.key === ' ' || e.key === 'Escape') {
        e.preventDefault();
        e.stopPropagation();
        close();
      }
    };
    document.addEventListener('keydown', onKey, true);
    ok.onclick = e => { e.stopPropagation(); close(); };
    ok.focus();
  }

  // --- The platform's page side (display/web/library.js) -------------------
  const page = {
    open(width, height) {
      return context2d !== null && width === W && height === H;
    },
    present(rgba, width, height, wake) {
      image.data.set(rgba);
      context2d.putImageData(image, 0, 0);
      state.frames += 1;
      if (issueStarted) {
        state.issueMs = performance.now() - issueStarted;
        issueStarted = 0;
      }
      waitFrame(wake);
    },
    pacing(reader) {
      state.reader = reader;
      nextDue = performance.now();
      showPicks();
    },
    close() {},
    hidePointer() { canvas.classList.add('nopointer'); },
    audioOpen(handle, rate) {
      const ac = state.audioContext;
      if (!ac) return 'Web Audio is not available in this browser';
      if (ac.sampleRate !== rate) return 'The audio output runs at ' + ac.sampleRate + ' Hz, not ' + rate + ' Hz';
      outputs.set(handle, { node: null, program: program });
      return null;
    },
    audioResume(handle) {
      const m = program;
      worklet.then(useWorklet => connectOutput(handle, m, useWorklet));
    },
    audioClose(handle) {
      const entry = outputs.get(handle);
      if (!entry) return;
      outputs.delete(handle);
      const node = entry.node;
      if (!node) return;
      if (node.port) {
        node.port.onmessage = null;
        node.port.postMessage('stop');
      } else {
        node.onaudioprocess = null;
      }
      node.disconnect();
    },
    audioTime() { return state.audioContext ? state.audioContext.currentTime : 0; },
    message: showMessage,
    finished(status) {
      if (state.phase !== 'running') return;
      state.status = status;
      state.phase = 'closed';
      state.reader = false;
      for (const handle of Array.from(outputs.keys())) page.audioClose(handle);
      suspendAudio();
      program = null;
      canvas.classList.remove('nopointer');
      canvas.tabIndex = -1;
      showPicks();
      $('closing-text').textContent =
        status === 0 ? (state.issue ? 'Thanks for reading.' : 'Thanks for reading issue @QV_ISSUE_NUMBER@.')
        : status === 255 ? 'The magazine could not open its screen in this browser.'
        : 'The magazine stopped with an error (the browser\'s console has it).';
      closing.hidden = false;
      if (fullscreenElement()) exitFullscreen();
      $('again').focus({ preventScroll: true });
    },
  };
})();
