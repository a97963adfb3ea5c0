// The game's menus and dialogs as HTML, modal over the page: each open one lies over the
// page and every earlier one, and only the top one takes input. A dialog's end goes into
// the game's event queue with its token; the game's loop for that dialog takes it.
'use strict';

(function (page) {
  const {post, surfaces} = page;
  const EventDialogEnd = 5, EventAboutTick = 6, EventAboutCommand = 10, EventAboutPress = 11;

  const layers = [];
  let nextToken = 1;

  // A dialog is a region of the page of its own; a menu belongs to the game's window, in the
  // page's main part.
  function openLayer(className, parent = document.body) {
    const layer = document.createElement('div');
    layer.className = 'modal-layer ' + className;
    layer.style.zIndex = String(100 + layers.length);
    parent.appendChild(layer);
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

  // The text an ended dialog holds, left on the page for takeEnded.
  function endedText(token) {
    const entry = ended[token];
    return entry && entry.text ? entry.text : '';
  }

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
      } else if (event.key === 'Tab') {
        keepTabInside(box, event);
      }
    });
    entry.layer.appendChild(box);
    return {box: box, body: body};
  }

  // Tab goes round a dialog's controls, as in a desktop dialog, and never leaves it for the
  // page below.
  function keepTabInside(box, event) {
    const stops = Array.from(box.querySelectorAll('button, input, [tabindex]'))
      .filter((e) => e.tabIndex >= 0 && !e.disabled);
    if (stops.length === 0) return;
    const at = stops.indexOf(document.activeElement);
    const to = event.shiftKey ? (at <= 0 ? stops.length - 1 : at - 1) : (at + 1) % stops.length;
    event.preventDefault();
    stops[to].focus();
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
  // (0 for none: Escape, or a press outside the menu; MenuLeft or MenuRight for the arrow
  // keys that step to the neighbouring skin button). Opened by a key, the first item is
  // highlighted; opened by the pointer, none is until the arrows or the pointer pick one.
  const MenuLeft = -1, MenuRight = -2;
  function openMenu(items, x, y, byKeyboard) {
    const entry = openLayer('menu-layer', document.getElementById('desk'));
    const menu = document.createElement('div');
    menu.className = 'menu';
    menu.setAttribute('role', 'menu');
    menu.tabIndex = -1;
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
      const n = choices.length;
      if (event.key === 'Escape') end(entry, 0);
      else if (event.key === 'ArrowLeft') end(entry, MenuLeft);
      else if (event.key === 'ArrowRight') end(entry, MenuRight);
      else if (event.key === 'Tab') { /* a menu keeps the keyboard until it closes */ }
      else if (n === 0) return;
      else if (event.key === 'ArrowDown') choices[(at + 1) % n].focus();
      else if (event.key === 'ArrowUp') choices[at < 0 ? n - 1 : (at + n - 1) % n].focus();
      else if (event.key === 'Home') choices[0].focus();
      else if (event.key === 'End') choices[n - 1].focus();
      else {
        const hit = choices.find((c) => c.dataset.key === event.key.toLowerCase());
        if (hit) hit.click();
        else return;
      }
      event.preventDefault();
    });
    entry.layer.appendChild(menu);
    if (byKeyboard && choices.length) choices[0].focus();
    else menu.focus();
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

  // The page's own question before it replaces the stored results: lines of text, the
  // accepting button and Cancel, the default, which Enter, Escape and the close box give.
  // Nothing else on the page takes input until it is answered. Resolves to true on accept.
  function ask(caption, lines, acceptLabel) {
    return new Promise((resolve) => {
      const entry = openLayer('dialog-layer');
      const rest = [document.getElementById('desk'), document.getElementById('bar')];
      for (const part of rest) part.inert = true;
      const answer = (accepted) => {
        if (entry.ended) return;
        entry.ended = true;
        for (const part of rest) part.inert = false;
        closeLayer(entry);
        resolve(accepted);
      };
      const {box, body} = dialogBox(entry, caption, () => answer(false));
      const message = document.createElement('div');
      message.className = 'message question';
      message.id = 'message-' + entry.token;
      const text = document.createElement('div');
      text.className = 'lines';
      for (const line of lines) {
        const p = document.createElement('p');
        p.textContent = line;
        text.appendChild(p);
      }
      message.appendChild(text);
      body.appendChild(message);
      box.setAttribute('aria-describedby', message.id);
      const row = document.createElement('div');
      row.className = 'buttons';
      body.appendChild(row);
      button(row, acceptLabel, () => answer(true));
      const cancel = button(row, 'Cancel', () => answer(false), true);
      cancel.focus();
    });
  }

  // The Options dialog. The level's field takes any text, as the Windows edit does, and the
  // game reads it on OK; the up-down beside it (and the arrow keys) steps the level within
  // low..high from the level the field shows, or from the last one it showed.
  function openOptions(level, low, high) {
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
    field.type = 'text';
    field.className = 'level-field';
    field.inputMode = 'numeric';
    field.autocomplete = 'off';
    field.spellcheck = false;
    field.value = String(level);
    field.id = 'level-' + entry.token;
    levelLabel.appendChild(field);
    let position = level;
    const step = (delta) => {
      const shown = /^[ \t\n\v\f\r]*[+-]?[0-9]+$/.test(field.value) ? Number(field.value) : NaN;
      if (shown >= low && shown <= high) position = shown;
      position = Math.min(high, Math.max(low, position + delta));
      field.value = String(position);
      field.focus();
    };
    const updown = document.createElement('span');
    updown.className = 'updown';
    for (const [label, delta] of [['\u25b2', 1], ['\u25bc', -1]]) {
      const arrow = document.createElement('button');
      arrow.type = 'button';
      arrow.tabIndex = -1;
      arrow.textContent = label;
      arrow.setAttribute('aria-label', delta > 0 ? 'Up' : 'Down');
      arrow.addEventListener('click', () => step(delta));
      updown.appendChild(arrow);
    }
    levelLabel.appendChild(updown);
    field.addEventListener('keydown', (event) => {
      if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        step(event.key === 'ArrowUp' ? 1 : -1);
      }
    });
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


  Object.assign(page, {openMenu, openMessageBox, ask, openOptions, openName, openTop10,
                       describeTop10, takeEnded, endedText, openAbout, startAboutTicks,
                       closeAbout, aboutShowing, modalOpen: () => layers.length > 0});
})(QuenmirePage);
