// The page around the game: its event queue, the canvas, the dialogs and menus as HTML,
// the art and the font, the stored results and their export and import.
//
// The game's C++ runs one message loop (Asyncify lets it wait for the page): every event of
// the page goes into one queue, and the loop that is running, the main one or a dialog's,
// takes the next. Nothing here calls into the game while it waits, so the game's state is
// only ever touched from its own loop, as on the desktop.
'use strict';

var QuenmirePage = (function () {
  // Event kinds, as web_layer.h numbers them.
  const EventTimer = 1, EventMove = 2, EventPress = 3, EventRelease = 4, EventDialogEnd = 5,
        EventAboutTick = 6, EventCommand = 7, EventClose = 8, EventMinimize = 9,
        EventAboutCommand = 10, EventAboutPress = 11, EventImported = 12;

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
  const artNames = {100: 'skin.bmp', 101: 'cells.bmp', 102: 'buttons.bmp', 103: 'digits.bmp'};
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

  // ---- Dialogs and menus: HTML, modal over the game --------------------------------------
  // Each open one lies over the page and every earlier one; only the top one takes input.
  const layers = [];
  let nextToken = 1;

  function openLayer(className) {
    const layer = document.createElement('div');
    layer.className = 'modal-layer ' + className;
    layer.style.zIndex = String(100 + layers.length);
    document.body.appendChild(layer);
    const entry = {layer: layer, token: nextToken++, restore: document.activeElement};
    layers.push(entry);
    return entry;
  }

  function closeLayer(entry) {
    const at = layers.indexOf(entry);
    if (at >= 0) layers.splice(at, 1);
    entry.layer.remove();
    if (entry.restore && entry.restore.focus) entry.restore.focus();
  }

  function end(entry, result, text) {
    if (entry.ended) return;
    entry.ended = true;
    entry.text = text;
    ended[entry.token] = entry;
    post(EventDialogEnd, entry.token, result);
  }
  const ended = {};

  function takeEnded(token) {
    const entry = ended[token];
    delete ended[token];
    if (entry) closeLayer(entry);
    return entry;
  }

  // A dialog box: caption, body, and buttons; Enter presses the default, Escape cancels.
  function dialogBox(entry, caption, onEscape) {
    const box = document.createElement('div');
    box.className = 'dialog';
    box.setAttribute('role', 'dialog');
    box.setAttribute('aria-modal', 'true');
    const title = document.createElement('div');
    title.className = 'caption';
    title.id = 'caption-' + entry.token;
    title.textContent = caption;
    box.setAttribute('aria-labelledby', title.id);
    const close = document.createElement('button');
    close.className = 'close-box';
    close.setAttribute('aria-label', 'Close');
    close.textContent = '\u00d7';
    if (onEscape) close.addEventListener('click', onEscape);
    else close.disabled = true;
    title.appendChild(close);
    box.appendChild(title);
    const body = document.createElement('div');
    body.className = 'dialog-body';
    box.appendChild(body);
    box.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && onEscape) {
        event.preventDefault();
        onEscape();
      }
    });
    entry.layer.appendChild(box);
    return {box: box, body: body};
  }

  function button(parent, label, onClick, isDefault) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    if (isDefault) b.classList.add('default');
    b.addEventListener('click', onClick);
    parent.appendChild(b);
    return b;
  }

  function onEnter(element, action) {
    element.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        action();
      }
    });
  }

  // The two popup menus: a list of items at a page point; the token ends with the id chosen
  // (0 for none: Escape, or a press outside the menu).
  function openMenu(items, x, y) {
    const entry = openLayer('menu-layer');
    const menu = document.createElement('div');
    menu.className = 'menu';
    menu.setAttribute('role', 'menu');
    menu.style.left = x + 'px';
    menu.style.top = y + 'px';
    const choices = [];
    for (const [id, label] of items) {
      if (id === 0) {
        const line = document.createElement('div');
        line.className = 'separator';
        line.setAttribute('role', 'separator');
        menu.appendChild(line);
        continue;
      }
      const item = document.createElement('button');
      item.type = 'button';
      item.setAttribute('role', 'menuitem');
      const amp = label.indexOf('&');
      if (amp >= 0 && amp + 1 < label.length) {
        item.append(label.slice(0, amp));
        const u = document.createElement('u');
        u.textContent = label[amp + 1];
        item.append(u, label.slice(amp + 2));
        item.dataset.key = label[amp + 1].toLowerCase();
      } else {
        item.textContent = label;
      }
      item.setAttribute('aria-label', label.replace('&', ''));
      item.addEventListener('click', () => end(entry, id));
      menu.appendChild(item);
      choices.push(item);
    }
    entry.layer.addEventListener('pointerdown', (event) => {
      if (!menu.contains(event.target)) end(entry, 0);
    });
    menu.addEventListener('keydown', (event) => {
      const at = choices.indexOf(document.activeElement);
      if (event.key === 'Escape') end(entry, 0);
      else if (event.key === 'ArrowDown') choices[(at + 1) % choices.length].focus();
      else if (event.key === 'ArrowUp') choices[(at + choices.length - 1) % choices.length].focus();
      else {
        const hit = choices.find((c) => c.dataset.key === event.key.toLowerCase());
        if (hit) hit.click();
        else return;
      }
      event.preventDefault();
    });
    entry.layer.appendChild(menu);
    if (choices.length) choices[0].focus();
    return entry.token;
  }

  function openMessageBox(text, caption, kind) {
    const entry = openLayer('dialog-layer');
    const yesNo = kind === 1;
    const {body} = dialogBox(entry, caption, yesNo ? null : () => end(entry, 1));
    const line = document.createElement('p');
    line.className = 'message ' + (yesNo ? 'question' : 'information');
    line.textContent = text;
    body.appendChild(line);
    const row = document.createElement('div');
    row.className = 'buttons';
    body.appendChild(row);
    let first;
    if (yesNo) {
      first = button(row, 'Yes', () => end(entry, 6), true);
      button(row, 'No', () => end(entry, 7));
    } else {
      first = button(row, 'OK', () => end(entry, 1), true);
    }
    first.focus();
    return entry.token;
  }

  function openOptions(level) {
    const entry = openLayer('dialog-layer');
    const cancel = () => end(entry, 2);
    const {body} = dialogBox(entry, 'Options', cancel);
    body.classList.add('options');
    for (const name of ['Animation', 'Midi Music', 'Sound']) {
      const label = document.createElement('label');
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.disabled = true;
      label.append(box, ' ' + name);
      body.appendChild(label);
    }
    const levelLabel = document.createElement('label');
    levelLabel.className = 'level';
    levelLabel.textContent = 'Level: ';
    const field = document.createElement('input');
    field.type = 'number';
    field.min = '4';
    field.max = '9';
    field.step = '1';
    field.value = String(level);
    field.id = 'level-' + entry.token;
    levelLabel.appendChild(field);
    body.appendChild(levelLabel);
    const row = document.createElement('div');
    row.className = 'buttons';
    body.appendChild(row);
    const ok = () => end(entry, 1, field.value);
    button(row, 'OK', ok, true);
    button(row, 'Cancel', cancel);
    onEnter(field, ok);
    field.focus();
    field.select();
    return entry.token;
  }

  function openName(name) {
    const entry = openLayer('dialog-layer');
    const field = document.createElement('input');
    const take = () => end(entry, 1, field.value.normalize('NFC'));
    const {body} = dialogBox(entry, 'Enter your name', take);
    field.type = 'text';
    field.value = name;
    field.setAttribute('aria-label', 'Your name');
    field.autocomplete = 'nickname';
    body.appendChild(field);
    const row = document.createElement('div');
    row.className = 'buttons';
    body.appendChild(row);
    button(row, 'OK', take, true);
    onEnter(field, take);
    field.focus();
    field.select();
    return entry.token;
  }

  // The Top 10: a canvas of the dialog's client area that the game paints, and OK below.
  function openTop10(width, height, okTop, okCentre) {
    const entry = openLayer('dialog-layer');
    const done = () => end(entry, 1);
    const {box, body} = dialogBox(entry, 'Top 10', done);
    box.classList.add('top10');
    body.style.width = width + 'px';
    body.style.height = height + 'px';
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', 'The ten best results of this level');
    canvas.id = 'top10-canvas';
    body.appendChild(canvas);
    const ctx = canvas.getContext('2d');
    ctx.fillStyle = '#f0f0f0';
    ctx.fillRect(0, 0, width, height);
    surfaces[1] = ctx;
    const ok = button(body, 'OK', done, true);
    ok.style.position = 'absolute';
    ok.style.top = okTop + 'px';
    ok.style.left = okCentre + 'px';
    ok.style.transform = 'translateX(-50%)';
    box.addEventListener('keydown', (event) => { if (event.key === 'Enter') done(); });
    ok.focus();
    entry.canvas = canvas;
    return entry.token;
  }

  // The table as text for readers of the page: what the canvas shows, row by row.
  function describeTop10(token, lines) {
    const entry = layers.find((e) => e.token === token);
    if (entry && entry.canvas) entry.canvas.setAttribute('aria-label', lines);
  }

  let about = null;
  function openAbout(showing, width, height) {
    const entry = openLayer('dialog-layer');
    const done = () => post(EventAboutCommand, 2);
    const {box, body} = dialogBox(entry, 'About', done);
    box.classList.add('about');
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.id = 'about-canvas';
    canvas.tabIndex = -1;
    canvas.setAttribute('role', 'img');
    canvas.setAttribute('aria-label', 'Fireworks over the credits');
    canvas.addEventListener('pointerdown', (event) => {
      if (event.button === 0) post(EventAboutPress);
    });
    body.appendChild(canvas);
    const ctx = canvas.getContext('2d');
    ctx.fillStyle = '#000000';
    ctx.fillRect(0, 0, width, height);
    surfaces[2] = ctx;
    const row = document.createElement('div');
    row.className = 'buttons';
    body.appendChild(row);
    const ok = button(row, 'OK', () => post(EventAboutCommand, 1), true);
    onEnter(box, () => post(EventAboutCommand, 1));
    ok.focus();
    about = {entry: entry, showing: showing, canvas: canvas, timer: 0};
  }

  // The ticker: the page's own timer, 50 ms after each tick, for this showing only.
  function startAboutTicks(showing) {
    if (!about || about.showing !== showing) return;
    const tick = () => {
      if (!about || about.showing !== showing) return;
      post(EventAboutTick, showing);
      about.timer = setTimeout(tick, 50);
    };
    about.timer = setTimeout(tick, 50);
  }

  function closeAbout() {
    if (!about) return;
    clearTimeout(about.timer);
    closeLayer(about.entry);
    delete surfaces[2];
    about = null;
  }

  function aboutShowing() {
    return about ? about.showing : 0;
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
  });

  function destroyWindow() {
    destroyed = true;
    game.hidden = true;
    restore.hidden = true;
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

  // ---- One copy at a time: a lock of this browser's profile and origin -------------------
  let releaseLock = null;
  async function acquireLock(name) {
    if (!navigator.locks) return true; // no lock here: the game runs without the guard
    return new Promise((resolve) => {
      navigator.locks.request(name, {ifAvailable: true}, (lock) => {
        if (!lock) {
          resolve(false);
          return undefined;
        }
        resolve(true);
        return new Promise((done) => { releaseLock = done; });
      }).catch(() => resolve(true));
    });
  }
  function unlock() {
    if (releaseLock) releaseLock();
    releaseLock = null;
  }

  // ---- The results file in the browser's storage -----------------------------------------
  const storeFolder = '/quenmire';
  const resultsFile = storeFolder + '/foxres.dat';
  let syncing = false, syncAgain = false;

  function sync() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    document.body.dataset.saved = 'pending';
    FS.syncfs(false, () => {
      syncing = false;
      if (syncAgain) {
        syncAgain = false;
        sync();
      } else {
        document.body.dataset.saved = 'yes';
      }
    });
  }

  let FS = null; // the game's file system, handed over when the store is mounted
  async function mountStore(fileSystem, IDBFS) {
    FS = fileSystem;
    try {
      FS.mkdir(storeFolder);
      FS.mount(IDBFS, {}, storeFolder);
      await new Promise((resolve) => FS.syncfs(true, resolve));
    } catch (e) {
      // No storage (a private window that refuses it): the results last for this visit.
    }
    // Every change under the folder goes to the browser's storage once the file is closed
    // or moved into place: the file system's own calls are wrapped to notice them.
    const inStore = (path) => typeof path === 'string' && path.startsWith(storeFolder + '/');
    const written = new Set();
    const wrap = (name, after) => {
      const call = FS[name];
      FS[name] = function (...args) {
        const result = call.apply(this, args);
        after(...args);
        return result;
      };
    };
    wrap('write', (stream) => { if (inStore(stream.path)) written.add(stream.path); });
    wrap('close', (stream) => { if (written.delete(stream.path)) sync(); });
    wrap('rename', (from, to) => { if (inStore(from) || inStore(to)) sync(); });
    wrap('unlink', (path) => { if (inStore(path)) sync(); });
  }

  const status = document.getElementById('status');
  document.getElementById('export').addEventListener('click', (event) => {
    event.preventDefault();
    let bytes;
    try {
      bytes = FS ? FS.readFile(resultsFile) : null;
    } catch (e) {
      bytes = null;
    }
    if (!bytes || bytes.length === 0) {
      status.textContent = 'No results yet.';
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = 'foxres.dat';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    status.textContent = 'Results exported.';
  });

  // Far beyond a results file (4320 bytes); a bigger file is not one.
  const largestImport = 1 << 20;
  const chooser = document.getElementById('import-file');
  document.getElementById('import').addEventListener('click', (event) => {
    event.preventDefault();
    chooser.value = '';
    chooser.click();
  });
  chooser.addEventListener('change', async () => {
    const file = chooser.files && chooser.files[0];
    if (!file) return;
    if (file.size > largestImport) {
      status.textContent = 'That file is too big to be a results file.';
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (!FS) return;
    try {
      // Written beside it and moved into place, so the stored file is the old or the new.
      FS.writeFile(resultsFile + '.new', bytes);
      FS.rename(resultsFile + '.new', resultsFile);
    } catch (e) {
      status.textContent = 'The results could not be stored.';
      return;
    }
    status.textContent = bytes.length === 4320 ? 'Results imported.'
                                               : 'Imported, but that is not a whole results file.';
    post(EventImported);
  });

  // Modal layers cover the page's links too: nothing is exported or imported meanwhile.
  function setPageBusy(busy) {
    document.getElementById('page-links').inert = busy;
  }

  function openInTab(url) {
    window.open(url, '_blank', 'noopener');
  }

  return {
    post, next, decodeBitmap, decoded, loadFonts, text1252, placeWindow, setShape,
    beginDrag, capture, release, presentImage, presentIndexed8, drawText,
    drawRaisedInnerEdge, rasteriseAboutText, openMenu, openMessageBox, openOptions, openName,
    openTop10, describeTop10, takeEnded, openAbout, startAboutTicks, closeAbout, aboutShowing,
    minimize, destroyWindow, ended: ended_, acquireLock, unlock, mountStore, setPageBusy,
    openInTab, layers,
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
