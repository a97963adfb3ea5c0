// The page's side of the stored game: one copy at a time (a Web Lock), the results folder
// in the browser's storage (IndexedDB through emscripten's IDBFS, written back after every
// change, with a copy in localStorage written at once), and the links that export and
// import the results file and put back the table an import replaced.
'use strict';

(function (page) {
  const {post} = page;
  const EventImported = 12;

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
  // The table the last import replaced, kept so that it can be put back.
  const previousFile = storeFolder + '/previous-foxres.dat';
  let syncing = false, syncAgain = false;
  let store = null, idbfs = null; // the folder's mount and emscripten's IDBFS, once mounted

  function sync() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    document.body.dataset.saved = 'pending';
    const done = () => {
      syncing = false;
      if (syncAgain) {
        syncAgain = false;
        sync();
      } else {
        document.body.dataset.saved = 'yes';
      }
    };
    if (store) idbfs.syncfs(store, false, done);
    else done();
  }

  // IndexedDB is written after a change, in steps a tab closed at once never finishes; so
  // each of these files is also copied whole into localStorage, at once, as it changes, and
  // the copy is what the next visit starts from. It is never older than IndexedDB's: when
  // it cannot be written (the quota), it is removed.
  const copies = {[resultsFile]: 'quenmire:foxres.dat',
                  [previousFile]: 'quenmire:previous-foxres.dat'};

  function localStore() {
    try {
      return window.localStorage;
    } catch (e) {
      return null; // storage refused for this site
    }
  }

  function base64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }

  function fromBase64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // A stored file's bytes, or null when there is none.
  function readStored(path) {
    try {
      return FS.readFile(path);
    } catch (e) {
      return null;
    }
  }

  function copyOut(path) {
    const key = copies[path], storage = localStore();
    if (!key || !storage) return;
    try {
      const bytes = readStored(path);
      if (bytes) storage.setItem(key, base64(bytes));
      else storage.removeItem(key);
    } catch (e) {
      try { storage.removeItem(key); } catch (e2) { /* nothing stored to remove */ }
    }
  }

  // The copies over what IndexedDB gave; true when any file changed.
  function copyIn() {
    const storage = localStore();
    if (!storage) return false;
    let changed = false;
    for (const [path, key] of Object.entries(copies)) {
      try {
        const text = storage.getItem(key);
        if (text === null) continue;
        const bytes = fromBase64(text), held = readStored(path);
        if (held && held.length === bytes.length && held.every((b, i) => b === bytes[i])) continue;
        FS.writeFile(path, bytes);
        changed = true;
      } catch (e) {
        // A damaged copy: IndexedDB's file stands.
      }
    }
    return changed;
  }

  let FS = null; // the game's file system, handed over when the store is mounted
  let mask = 0;  // the results file's mask, to read the tables of a file being imported
  async function mountStore(fileSystem, IDBFS, resultsMask) {
    FS = fileSystem;
    mask = resultsMask;
    try {
      FS.mkdir(storeFolder);
      // IDBFS with no syncfs of its own: with one, emscripten's fsync waits for IndexedDB,
      // which takes many turns of the page, so a save would stop between its write and its
      // rename, and a tab closed then would lose it. The page writes IndexedDB itself.
      idbfs = IDBFS;
      store = FS.mount(Object.assign({}, IDBFS, {syncfs: undefined}), {}, storeFolder).mount;
      await new Promise((resolve) => IDBFS.syncfs(store, true, resolve));
    } catch (e) {
      // No IndexedDB (a private window that refuses it): localStorage's copies, if any.
    }
    const copied = copyIn();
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
    wrap('close', (stream) => {
      if (!written.delete(stream.path)) return;
      copyOut(stream.path);
      sync();
    });
    wrap('rename', (from, to) => {
      if (!inStore(from) && !inStore(to)) return;
      copyOut(from);
      copyOut(to);
      sync();
    });
    wrap('unlink', (path) => {
      if (!inStore(path)) return;
      copyOut(path);
      sync();
    });
    if (copied) sync();
    showRestore();
  }

  // A tab that goes away writes what it has once more; the copies are written already.
  window.addEventListener('pagehide', () => {
    if (!FS) return;
    for (const path of Object.keys(copies)) copyOut(path);
    sync();
  });

  const status = document.getElementById('status');
  document.getElementById('export').addEventListener('click', (event) => {
    event.preventDefault();
    const bytes = FS ? readStored(resultsFile) : null;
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

  // ---- Replacing the stored table: an import, or the table an import replaced -------------
  const TableBytes = 4320, RowBytes = 72, NameBytes = 65, MovesAt = 68, EmptyMoves = 100;

  // The results a file's tables hold, each "level, name, moves" with its count; an empty
  // row (no name, 100 moves) is none. A file shorter than the tables holds none, as the
  // game reads it; of a longer one the game reads the tables at its start.
  function resultsIn(bytes) {
    const held = new Map();
    if (!bytes || bytes.length < TableBytes) return held;
    for (let row = 0; row < TableBytes / RowBytes; ++row) {
      const at = row * RowBytes;
      let name = '';
      for (let i = 0; i < NameBytes && (bytes[at + i] ^ mask) !== 0; ++i) {
        name += String.fromCharCode(bytes[at + i] ^ mask);
      }
      // Little-endian; the mask touches only the lowest byte.
      const moves = (bytes[at + MovesAt] ^ mask) | (bytes[at + MovesAt + 1] << 8) |
                    (bytes[at + MovesAt + 2] << 16) | (bytes[at + MovesAt + 3] << 24);
      if (name === '' && moves === EmptyMoves) continue;
      const key = `${Math.floor(row / 10)} ${moves} ${name}`;
      held.set(key, (held.get(key) || 0) + 1);
    }
    return held;
  }

  // How many results of the stored table the new one does not hold.
  function resultsLost(stored, replacing) {
    const kept = resultsIn(replacing);
    let lost = 0;
    for (const [key, count] of resultsIn(stored)) {
      lost += Math.max(0, count - (kept.get(key) || 0));
    }
    return lost;
  }

  const plural = (n, word) => `${n} ${word}${n === 1 ? '' : 's'}`;
  const restoreLink = document.getElementById('restore-previous');

  // What replacing the stored table with these bytes would do that a player may not want,
  // as lines of the question; none when it is a whole table that loses no result.
  function concerns(bytes, words) {
    const lines = [];
    if (bytes.length < TableBytes) {
      lines.push(`${words.subject} is ${plural(bytes.length, 'byte')} long, shorter than a ` +
                 `results file (${TableBytes} bytes), so it holds no results.`);
    } else if (bytes.length > TableBytes) {
      lines.push(`${words.subject} is ${plural(bytes.length, 'byte')} long, longer than a ` +
                 `results file (${TableBytes} bytes): only its first ${TableBytes} bytes are read.`);
    }
    const lost = resultsLost(readStored(resultsFile), bytes);
    if (lost > 0) {
      lines.push(`${words.doing} would remove ${plural(lost, 'result')} from the Top 10 tables.`);
    }
    return lines;
  }

  // Puts bytes in place of the stored table, after asking where that is not plainly wanted;
  // the table replaced is kept in previousFile, so that it can be put back.
  async function replaceTable(bytes, words) {
    const lines = concerns(bytes, words);
    if (lines.length > 0) {
      lines.push(`The table it replaces is kept: "${restoreLink.textContent}" brings it back.`,
                 words.question);
      if (!await page.ask(words.caption, lines, words.accept)) {
        status.textContent = words.cancelled;
        return;
      }
    }
    try {
      // Each written beside and moved into place, so each stored file is the old or the new;
      // the table replaced is kept before it is replaced.
      for (const [path, held] of [[previousFile, readStored(resultsFile) || new Uint8Array(0)],
                                  [resultsFile, bytes]]) {
        FS.writeFile(path + '.new', held);
        FS.rename(path + '.new', path);
      }
    } catch (e) {
      status.textContent = 'The results could not be stored.';
      return;
    }
    status.textContent = words.done(bytes.length === TableBytes);
    showRestore();
    post(EventImported);
  }

  const importWords = {
    caption: 'Import results', subject: 'This file', doing: 'Importing it',
    question: 'Import it anyway?', accept: 'Import',
    cancelled: 'Nothing imported: the results are as they were.',
    done: (whole) => (whole ? 'Results imported.' : 'Imported, but that is not a whole results file.'),
  };
  const restoreWords = {
    caption: 'Restore the previous table', subject: 'The previous table', doing: 'Restoring it',
    question: 'Restore it anyway?', accept: 'Restore',
    cancelled: 'Nothing restored: the results are as they were.',
    done: () => 'The previous table is back.',
  };

  function showRestore() {
    restoreLink.hidden = !FS || readStored(previousFile) === null;
  }
  restoreLink.addEventListener('click', (event) => {
    event.preventDefault();
    const bytes = FS ? readStored(previousFile) : null;
    if (bytes) replaceTable(bytes, restoreWords);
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
    if (FS) replaceTable(bytes, importWords);
  });

  // Modal layers cover the page's links too: nothing is exported or imported meanwhile.
  function setPageBusy(busy) {
    document.getElementById('page-links').inert = busy;
  }

  Object.assign(page, {acquireLock, unlock, mountStore, setPageBusy});
})(QuenmirePage);
