// The page's side of the stored game: one copy at a time (a Web Lock), the results folder
// in the browser's storage (IndexedDB through emscripten's IDBFS, written back after every
// change), and the links that export and import the results file.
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

  Object.assign(page, {acquireLock, unlock, mountStore, setPageBusy});
})(QuenmirePage);
