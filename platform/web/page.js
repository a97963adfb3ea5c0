// The page around the game: its event queue, the art and the font, the window's canvas
// and what is drawn on it, minimizing and the game's end. The dialogs and menus are in
// page_dialogs.js, the one-copy lock and the stored results in page_store.js.
//
// The game's C++ runs one message loop (Asyncify lets it wait for the page): every event of
// the page goes into one queue, and the loop that is running, the main one or a dialog's,
// takes the next. Nothing here calls into the game while it waits, so the game's state is
// only ever touched from its own loop, as on the desktop.
'use strict';

var QuenmirePage = (function () {
  // Event kinds, as web_layer.h numbers them (the dialogs' and the store's are theirs).
  const EventTimer = 1, EventMove = 2, EventPress = 3, EventRelease = 4;

  const queue = [];
  let waiter = null;

  function post(kind, a = 0, b = 0, c = 0) {
    // The cell timer's ticks are not piled up: like WM_TIMER, one waits at most.
    if (kind === EventTimer && queue.some((e) => e[0] === EventTimer)) return;
    queue.push([kind, a, b, c]);
    if (waiter) {
      const wake = waiter;
      waiter = null;
      wake();
    }
  }

  async function next() {
    while (queue.length === 0) {
      await new Promise((resolve) => { waiter = resolve; });
    }
    return queue.shift();
  }

  // ---- The art, the font and the page's pieces, asked for before the game starts -------
  // By the game's picture number.
  const artNames = {0: 'skin.bmp', 1: 'cells.bmp', 2: 'buttons.bmp', 3: 'digits.bmp'};
  const art = {};
  for (const id in artNames) {
    art[id] = fetch(artNames[id]).then((r) => (r.ok ? r.blob() : null)).catch(() => null);
  }
  const decoded = {};

  async function decodeBitmap(id) {
    const blob = art[id] ? await art[id] : null;
    if (!blob) return null;
    try {
      const bitmap = await createImageBitmap(blob, {colorSpaceConversion: 'none',
                                                    premultiplyAlpha: 'none'});
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      decoded[id] = context.getImageData(0, 0, bitmap.width, bitmap.height);
      return decoded[id];
    } catch (e) {
      return null; // not a picture the browser can decode
    }
  }

  // Font sizes: a Windows font of height 18 has a cell (ascent + descent) of 18 pixels.
  const fonts = {0: {css: '18px sans-serif', ascent: 14, height: 18},
                 1: {css: 'bold 18px sans-serif', ascent: 14, height: 18}};
  const measure = document.createElement('canvas').getContext('2d');

  function fitFont(id, style, family, cell) {
    for (let size = cell; size > 4; --size) {
      measure.font = `${style}${size}px ${family}`;
      const m = measure.measureText('Hg');
      const ascent = Math.ceil(m.fontBoundingBoxAscent), descent = Math.ceil(m.fontBoundingBoxDescent);
      if (ascent + descent <= cell || size === 5) {
        fonts[id] = {css: measure.font, ascent: ascent, height: ascent + descent};
        return;
      }
    }
  }

  async function loadFonts(withFile) {
    let family = 'fantasy';
    if (withFile) {
      try {
        const face = new FontFace('WILLROGE', 'url(WILLROGE.ttf)');
        await face.load();
        document.fonts.add(face);
        family = 'WILLROGE, fantasy';
      } catch (e) {
        // A missing or broken file: the counters and the Top 10 use another face.
      }
    }
    fitFont(0, '', family, 18);
    fitFont(1, 'bold ', 'sans-serif', 18);
  }

  // Windows-1252 text from the game: bytes 0x80..0x9F are these characters, the rest Latin-1.
  const high1252 = [0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D,
    0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178];
  function text1252(bytes) {
    let s = '';
    for (const b of bytes) s += String.fromCharCode(b >= 0x80 && b < 0xA0 ? high1252[b - 0x80] : b);
    return s;
  }

  // ---- The main window: a canvas on the page, the "screen" -------------------------------
  const desk = document.getElementById('desk');
  const game = document.getElementById('game');
  const context = game.getContext('2d');
  let mask = null; // one byte a pixel, 255 inside the window's shape
  let windowWidth = 0, windowHeight = 0, windowLeft = 0, windowTop = 0;
  let pointerX = 0, pointerY = 0; // window coordinates, wherever the pointer is
  let captured = false, pointerId = -1, drag = null, destroyed = false;

  function placeWindow(x, y, w, h) {
    // A page narrower or lower than the window shows it from its top-left corner.
    windowLeft = Math.max(0, x);
    windowTop = Math.max(0, y);
    windowWidth = w;
    windowHeight = h;
    game.width = w;
    game.height = h;
    game.style.left = windowLeft + 'px';
    game.style.top = windowTop + 'px';
    mask = new Uint8Array(w * h).fill(255);
  }

  function setShape(rects) {
    mask = new Uint8Array(windowWidth * windowHeight);
    for (let i = 0; i < rects.length; i += 4) {
      const l = Math.max(0, rects[i]), t = Math.max(0, rects[i + 1]);
      const r = Math.min(windowWidth, rects[i + 2]), b = Math.min(windowHeight, rects[i + 3]);
      for (let y = t; y < b; ++y) mask.fill(255, y * windowWidth + l, y * windowWidth + r);
    }
  }

  function inShape(x, y) {
    return x >= 0 && y >= 0 && x < windowWidth && y < windowHeight && mask &&
           mask[y * windowWidth + x] !== 0;
  }

  function windowPoint(event) {
    const box = game.getBoundingClientRect();
    return [Math.floor(event.clientX - box.left), Math.floor(event.clientY - box.top)];
  }

  document.addEventListener('pointermove', (event) => {
    [pointerX, pointerY] = windowPoint(event);
    if (drag) {
      windowLeft = drag.left + event.clientX - drag.x;
      windowTop = drag.top + event.clientY - drag.y;
      game.style.left = windowLeft + 'px';
      game.style.top = windowTop + 'px';
      return;
    }
    if (captured || inShape(pointerX, pointerY)) post(EventMove, pointerX, pointerY);
  });
  // A press on the window's shape goes to the game, which answers (HitTest) whether it is
  // one of its own or a press on the skin that drags the window. Its release goes to the
  // game too, whenever it comes: the game takes events in order, so it has taken the
  // press, and knows whether it captured the pointer, by the time the release reaches it.
  let pendingDrag = null, pressOpen = false;
  game.addEventListener('pointerdown', (event) => {
    const [x, y] = windowPoint(event);
    [pointerX, pointerY] = [x, y];
    if (!inShape(x, y) || (event.button !== 0 && event.button !== 2) || pressOpen) return;
    event.preventDefault();
    pointerId = event.pointerId;
    pressOpen = true;
    pendingDrag = {x: event.clientX, y: event.clientY, left: windowLeft, top: windowTop};
    post(EventPress, x, y, event.button);
  });
  const lift = (event) => {
    [pointerX, pointerY] = windowPoint(event);
    drag = null;
    pendingDrag = null;
    if (pressOpen) {
      pressOpen = false;
      post(EventRelease, pointerX, pointerY);
    }
  };
  // A touch the browser takes over (a scroll, a gesture) ends like a release.
  document.addEventListener('pointerup', lift);
  document.addEventListener('pointercancel', lift);
  game.addEventListener('contextmenu', (event) => event.preventDefault());

  function beginDrag() {
    drag = pendingDrag;
    pendingDrag = null;
  }
  function capture() {
    captured = true;
    pendingDrag = null;
    try { game.setPointerCapture(pointerId); } catch (e) { /* the pointer is already up */ }
  }
  function release() {
    captured = false;
    try { game.releasePointerCapture(pointerId); } catch (e) { /* not captured */ }
  }

  // ---- Presenting pictures and drawing text ----------------------------------------------
  const surfaces = {0: context};

  function presentImage(surface, pixels, w, h, clip) {
    const ctx = surfaces[surface];
    if (!ctx) return;
    const [l, t, r, b] = [Math.max(0, clip[0]), Math.max(0, clip[1]),
                          Math.min(w, clip[2]), Math.min(h, clip[3])];
    if (r <= l || b <= t) return;
    const out = new ImageData(r - l, b - t);
    const data = out.data;
    let o = 0;
    for (let y = t; y < b; ++y) {
      for (let x = l; x < r; ++x) {
        const p = pixels[y * w + x];
        data[o] = (p >>> 16) & 255;
        data[o + 1] = (p >>> 8) & 255;
        data[o + 2] = p & 255;
        data[o + 3] = surface === 0 ? mask[y * windowWidth + x] : 255;
        o += 4;
      }
    }
    ctx.putImageData(out, l, t);
    if (surface === 0 && !firstFrame) {
      firstFrame = true;
      performance.mark('quenmire-first-frame');
      document.body.dataset.state = 'running';
    }
  }
  let firstFrame = false;

  // An 8-bit picture through its palette (0x00RRGGBB colours), rows bottom-up with no gap.
  function presentIndexed8(surface, w, h, palette, pixels) {
    const ctx = surfaces[surface];
    if (!ctx) return;
    const out = new ImageData(w, h);
    for (let y = 0; y < h; ++y) {
      const row = h - 1 - y;
      for (let x = 0; x < w; ++x) {
        const c = palette[pixels[row * w + x]];
        const o = 4 * (y * w + x);
        out.data[o] = (c >>> 16) & 255;
        out.data[o + 1] = (c >>> 8) & 255;
        out.data[o + 2] = c & 255;
        out.data[o + 3] = 255;
      }
    }
    ctx.putImageData(out, 0, 0);
  }

  // The text flags of platform.h: left, top and cut off at the box unless they say otherwise.
  const TextRight = 1 << 0, TextVCenter = 1 << 1, TextSingleLine = 1 << 2, TextEndEllipsis = 1 << 5;

  function colour(rgb) {
    return '#' + (rgb & 0xFFFFFF).toString(16).padStart(6, '0');
  }

  function drawText(surface, box, text, font, flags, opaque, textColour, backColour, clip) {
    const ctx = surfaces[surface];
    if (!ctx) return;
    const f = fonts[font] || fonts[0];
    const [l, t, r, b] = box;
    ctx.save();
    ctx.beginPath();
    ctx.rect(clip[0], clip[1], clip[2] - clip[0], clip[3] - clip[1]);
    ctx.clip();
    ctx.beginPath();
    ctx.rect(l, t, r - l, b - t);
    ctx.clip();
    ctx.font = f.css;
    ctx.textBaseline = 'alphabetic';
    let shown = text;
    if ((flags & TextEndEllipsis) && ctx.measureText(shown).width > r - l) {
      while (shown.length > 0 && ctx.measureText(shown + '...').width > r - l) {
        shown = shown.slice(0, -1);
      }
      shown += '...';
    }
    const width = Math.ceil(ctx.measureText(shown).width);
    let x = l;
    if (flags & TextRight) x = r - width;
    let y = t;
    if ((flags & TextVCenter) && (flags & TextSingleLine)) y = t + Math.floor((b - t - f.height) / 2);
    if (opaque) {
      ctx.fillStyle = colour(backColour);
      ctx.fillRect(x, y, width, f.height);
    }
    ctx.fillStyle = textColour < 0 ? '#000000' : colour(textColour);
    ctx.fillText(shown, x, y + f.ascent);
    ctx.restore();
  }

  function drawRaisedInnerEdge(surface, box) {
    const ctx = surfaces[surface];
    if (!ctx) return;
    const [l, t, r, b] = box;
    ctx.fillStyle = '#ffffff';
    ctx.fillRect(l, t, r - l, 1);
    ctx.fillRect(l, t, 1, b - t);
    ctx.fillStyle = '#a0a0a0';
    ctx.fillRect(l, b - 1, r - l, 1);
    ctx.fillRect(r - 1, t, 1, b - t);
  }

  // The About text as a mask: bold, word-broken at the width, the block and each line
  // centred; a pixel is lit where the drawn text covers it at least half.
  function rasteriseAboutText(width, height, text) {
    const canvas = new OffscreenCanvas(Math.max(1, width), Math.max(1, height));
    const ctx = canvas.getContext('2d');
    const f = fonts[1];
    ctx.font = f.css;
    const lines = [];
    for (const paragraph of text.split(/\r?\n/)) {
      let line = '';
      for (const word of paragraph.split(' ')) {
        const tried = line === '' ? word : line + ' ' + word;
        if (line !== '' && ctx.measureText(tried).width > width) {
          lines.push(line);
          line = word;
        } else {
          line = tried;
        }
      }
      lines.push(line);
    }
    const blockHeight = lines.length * f.height;
    const blockWidth = Math.max(0, ...lines.map((l) => Math.ceil(ctx.measureText(l).width)));
    const left = Math.floor((width - blockWidth) / 2), top = Math.floor((height - blockHeight) / 2);
    ctx.fillStyle = '#ffffff';
    lines.forEach((line, i) => {
      const w = Math.ceil(ctx.measureText(line).width);
      ctx.fillText(line, left + Math.floor((blockWidth - w) / 2), top + i * f.height + f.ascent);
    });
    const data = ctx.getImageData(0, 0, Math.max(1, width), Math.max(1, height)).data;
    const lit = new Uint8Array(width * height);
    for (let i = 0; i < lit.length; ++i) lit[i] = data[4 * i + 3] >= 128 ? 1 : 0;
    return lit;
  }

  // ---- Minimize, restore and the end of the game -----------------------------------------
  const restore = document.getElementById('restore');
  function minimize() {
    if (destroyed) return;
    game.hidden = true;
    restore.hidden = false;
  }
  restore.addEventListener('click', () => {
    game.hidden = false;
    restore.hidden = true;
    // The button goes: the keyboard goes to the game it brought back.
    game.focus({preventScroll: true});
  });

  function destroyWindow() {
    destroyed = true;
    game.hidden = true;
    restore.hidden = true;
  }

  // Help and Web site: a new tab, which cannot reach back into this page.
  function openInTab(url) {
    window.open(url, '_blank', 'noopener');
  }

  // The game has ended (code 0), or another tab has it open (code 1).
  function ended_(code) {
    destroyWindow();
    const note = document.getElementById(code === 1 ? 'already-open' : 'ended');
    if (note) {
      note.hidden = false;
      const again = note.querySelector('button');
      if (again) again.focus();
    }
    document.body.dataset.state = code === 1 ? 'refused' : 'ended';
  }
  for (const again of document.querySelectorAll('.play-again')) {
    again.addEventListener('click', () => location.reload());
  }

  return {
    post, next, surfaces, decodeBitmap, decoded, loadFonts, text1252, placeWindow, setShape,
    beginDrag, capture, release, presentImage, presentIndexed8, drawText,
    drawRaisedInnerEdge, rasteriseAboutText, minimize, destroyWindow, ended: ended_, openInTab,
    // The game waits for the next event with none queued, or has ended.
    idle: () => (queue.length === 0 && waiter !== null) || destroyed,
    pointer: () => [pointerX, pointerY],
    screen: () => [desk.clientWidth, desk.clientHeight],
    windowRect: () => [windowLeft, windowTop, windowLeft + windowWidth, windowTop + windowHeight],
    showWindow: () => { game.hidden = false; },
    canvas: game,
  };
})();

var Module = {
  canvas: QuenmirePage.canvas,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
};
