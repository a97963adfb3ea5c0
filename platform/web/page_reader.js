// The main window for the keyboard and for screen readers: the keys the game takes, and a
// reader's view of the canvas (its fallback content: the skin buttons, the board as a grid
// of cells, the counters) with a live region for what the game announces.
'use strict';

(function (page) {
  const {post, canvas} = page;
  const EventKey = 13, EventReaderButton = 14;
  const Columns = 10, Rows = 10;

  // The game's keys (shell/keyboard.h numbers them): plain keys, and two with Ctrl.
  const plainKeys = {ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, Home: 4, End: 5,
                     PageUp: 6, PageDown: 7, ' ': 8, Enter: 8, F10: 9, F1: 10};
  const ctrlKeys = {n: 11, q: 12};

  const KeyProbe = 8;

  function gameKey(event) {
    if (event.altKey || event.metaKey || event.shiftKey || event.isComposing) return undefined;
    const key = event.ctrlKey ? ctrlKeys[event.key.toLowerCase()] : plainKeys[event.key];
    // Held, only the cursor's keys repeat: a held Enter probes once, as a click does, and
    // cannot run on into the dialog the probe opens.
    if (key !== undefined && key > 7 && event.repeat) return null;
    // A reader that put the focus on a button presses it with Enter or Space.
    if (key === KeyProbe && event.target.closest('[role=toolbar]')) return undefined;
    return key;
  }

  // The page cannot wait for the game's answer before the browser acts on a key, and the
  // game takes every one of these in its window: none of them scrolls the page or reaches
  // the browser's own shortcuts.
  canvas.addEventListener('keydown', (event) => {
    const key = gameKey(event);
    if (key === undefined || page.modalOpen()) return;
    event.preventDefault();
    if (key !== null) post(EventKey, key);
  });
  // A press on the game gives it the keyboard too. The ring shows while the game has the
  // keyboard and a key was the last thing used: never for the pointer player.
  canvas.addEventListener('pointerdown', () => {
    if (!canvas.contains(document.activeElement)) canvas.focus({preventScroll: true});
  });
  document.addEventListener('keydown', () => canvas.classList.add('by-keys'), true);
  document.addEventListener('pointerdown', () => canvas.classList.remove('by-keys'), true);

  // ---- The reader's view ----------------------------------------------------------------
  const toolbar = document.createElement('div');
  toolbar.setAttribute('role', 'toolbar');
  toolbar.setAttribute('aria-label', 'Buttons');
  const grid = document.createElement('div');
  grid.setAttribute('role', 'grid');
  grid.setAttribute('aria-label', 'Board');
  grid.setAttribute('aria-rowcount', String(Rows));
  grid.setAttribute('aria-colcount', String(Columns));
  const cells = [];
  for (let row = 0; row < Rows; ++row) {
    const line = document.createElement('div');
    line.setAttribute('role', 'row');
    line.setAttribute('aria-rowindex', String(row + 1));
    for (let col = 0; col < Columns; ++col) {
      const cell = document.createElement('div');
      cell.setAttribute('role', 'gridcell');
      cell.setAttribute('aria-colindex', String(col + 1));
      cell.id = `cell-${col}-${row}`;
      cell.tabIndex = -1;
      line.appendChild(cell);
      cells.push(cell);
    }
    grid.appendChild(line);
  }
  const counters = document.createElement('p');
  counters.id = 'counters';
  canvas.append(toolbar, grid, counters);

  // What the game announces: said once, politely, wherever the focus is.
  const announcer = document.createElement('div');
  announcer.id = 'announcer';
  announcer.className = 'reader-only';
  announcer.setAttribute('aria-live', 'polite');
  canvas.after(announcer);

  // The skin buttons by name; activating one does what a click on it does.
  function setButtonNames(names) {
    toolbar.replaceChildren();
    names.forEach((name, index) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.tabIndex = -1;
      b.textContent = name;
      b.addEventListener('click', () => post(EventReaderButton, index));
      toolbar.appendChild(b);
    });
  }

  // The cells row by row, then the counters: one line each.
  function setReaderTexts(joined) {
    const lines = joined.split('\n');
    cells.forEach((cell, i) => {
      const text = lines[i] || '';
      if (cell.textContent !== text) cell.textContent = text;
    });
    const line = lines[Columns * Rows] || '';
    if (counters.textContent !== line) counters.textContent = line;
  }

  // The keyboard's cursor moved: the focus follows it while the game has the keyboard.
  function focusCell(col, row) {
    const cell = cells[row * Columns + col];
    if (cell && canvas.contains(document.activeElement)) cell.focus({preventScroll: true});
  }

  // The same text twice is still said twice: the region is emptied first.
  let announceTimer = 0;
  function announce(text) {
    clearTimeout(announceTimer);
    announcer.textContent = '';
    announceTimer = setTimeout(() => { announcer.textContent = text; }, 50);
  }

  Object.assign(page, {setButtonNames, setReaderTexts, focusCell, announce,
                       announced: () => announcer.textContent});
})(QuenmirePage);
