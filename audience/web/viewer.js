// The viewer of a KORVEL broadcast: subscribes to the channel named after
// "?" in the page's address (over WebSocket, else EventSource) and draws
// each screen the show presents with the looks the page carries
// (korvelLooks, written with the page from the HTML export's own code).
//
// A message is "K1|D1|E1 STREAM SEQ [BODY]": a keyframe (every cell), the
// cells changed since the message before, or the end of the show. BODY is
// base64 of zlib data. The server keeps the newest keyframe and what
// followed it, so a viewer who joins late is sent exactly those.
'use strict';
(() => {
  const rows = 25, columns = 80, cells = rows * columns;
  const screen = document.getElementById('screen');
  const where = document.getElementById('where');
  const state = document.getElementById('state');
  const channel = decodeURIComponent(location.search.slice(1).split('&')[0] || '');
  const boxes = [];
  for (let r = 0; r < rows; ++r) {
    const row = document.createElement('span');
    row.className = 'r';
    for (let c = 0; c < columns; ++c) {
      const box = document.createElement('i');
      box.className = 'c00';
      box.textContent = ' ';
      row.appendChild(box);
      boxes.push(box);
    }
    screen.appendChild(row);
  }

  // What the page shows, and where the stream stands.
  const shown = new Uint8Array(2 * cells).fill(0xFF);
  let shownMode = -1;
  const viewer = window.korvelViewer = {
    stream: null, seq: -1, mode: 1, slide: 0, slides: 0, name: '', ended: false,
    transport: '', messages: 0, bytes: 0, cells: new Uint8Array(2 * cells),
  };

  function draw() {
    const { glyphs, blank, looks } = korvelLooks;
    const all = viewer.mode !== shownMode;
    for (let i = 0; i < cells; ++i) {
      const ch = viewer.cells[2 * i], at = viewer.cells[2 * i + 1];
      if (!all && shown[2 * i] === ch && shown[2 * i + 1] === at) continue;
      boxes[i].className = looks[viewer.mode][at][blank[ch]];
      boxes[i].textContent = glyphs[ch];
      shown[2 * i] = ch;
      shown[2 * i + 1] = at;
    }
    shownMode = viewer.mode;
    const lines = viewer.lineCount > viewer.pageLines
      ? `, lines ${viewer.topLine + 1}-${Math.min(viewer.topLine + viewer.pageLines, viewer.lineCount)} of ${viewer.lineCount}`
      : '';
    where.textContent = viewer.slide ? `${viewer.name}: slide ${viewer.slide} of ${viewer.slides}${lines}` : '';
  }

  function say(text, live) {
    state.textContent = text;
    state.className = live ? '' : 'off';
  }

  async function inflate(text) {
    const packed = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('deflate'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  async function apply(message) {
    const head = /^([KDE])1 ([0-9a-f]{8}) (\d+)(?: (.*))?$/s.exec(message);
    if (!head) return;
    const [, kind, stream, seqText, body] = head;
    const seq = Number(seqText);
    viewer.messages += 1;
    viewer.bytes += message.length;
    if (kind === 'E') {
      if (stream === viewer.stream) {
        viewer.ended = true;
        say('the show has ended', false);
      }
      return;
    }
    // A delta builds on the message just before it; after a gap the page
    // waits for the next keyframe, which comes within a few seconds.
    if (kind === 'D' && (stream !== viewer.stream || seq !== viewer.seq + 1)) return;
    const bytes = await inflate(body);
    if (bytes.length < 12) return;
    const view = new DataView(bytes.buffer);
    const nameEnd = 12 + bytes[11];
    // A bit for each cell that follows, then their characters, then their
    // attributes.
    const map = nameEnd, planes = map + cells / 8;
    if (bytes.length < planes) return;
    let count = 0;
    for (let i = 0; i < cells; ++i) if (bytes[map + (i >> 3)] & (0x80 >> (i & 7))) ++count;
    if (bytes.length !== planes + 2 * count || (kind === 'K' && count !== cells)) return;
    const next = kind === 'K' ? new Uint8Array(2 * cells) : viewer.cells.slice();
    for (let i = 0, k = 0; i < cells; ++i) {
      if (!(bytes[map + (i >> 3)] & (0x80 >> (i & 7)))) continue;
      next[2 * i] = bytes[planes + k];
      next[2 * i + 1] = bytes[planes + count + k];
      ++k;
    }
    Object.assign(viewer, {
      stream, seq, cells: next, mode: bytes[0] ? 1 : 0, slide: view.getUint16(1),
      slides: view.getUint16(3), topLine: view.getUint16(5), pageLines: view.getUint16(7),
      lineCount: view.getUint16(9), ended: false,
      name: new TextDecoder().decode(bytes.subarray(12, nameEnd)),
    });
    draw();
    say('live', true);
  }

  // Messages are applied one after the other, in the order they came.
  let queue = Promise.resolve();
  function take(message) {
    queue = queue.then(() => apply(message)).catch(() => {});
  }

  let retry = 1000;
  function again(start) {
    if (!viewer.ended) say('reconnecting', false);
    setTimeout(start, retry);
    retry = Math.min(retry * 2, 8000);
  }

  function subscribe_eventsource() {
    viewer.transport = 'eventsource';
    const source = new EventSource(`/sub/${encodeURIComponent(channel)}`);
    source.onopen = () => { retry = 1000; };
    source.onmessage = (event) => take(event.data);
    source.onerror = () => { if (!viewer.ended) say('reconnecting', false); };
  }

  function subscribe_websocket(fallback) {
    const scheme = location.protocol === 'https:' ? 'wss:' : 'ws:';
    let opened = false;
    let socket;
    try {
      socket = new WebSocket(`${scheme}//${location.host}/sub/${encodeURIComponent(channel)}`);
    } catch (e) {
      fallback();
      return;
    }
    viewer.transport = 'websocket';
    socket.onopen = () => { opened = true; retry = 1000; };
    socket.onmessage = (event) => { if (typeof event.data === 'string') take(event.data); };
    socket.onclose = () => {
      // A socket that never opened is taken as no WebSocket on the way.
      if (!opened && viewer.messages === 0) fallback();
      else again(() => subscribe_websocket(() => again(subscribe_eventsource)));
    };
  }

  if (!channel) {
    say('no channel: open this page as http://HOST:PORT/?CHANNEL', false);
  } else if (/[?&]eventsource\b/.test(location.search) || !('WebSocket' in window)) {
    subscribe_eventsource();
  } else {
    subscribe_websocket(subscribe_eventsource);
  }
})();
