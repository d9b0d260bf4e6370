'use strict';
// The phone page around the game: records in IndexedDB, touches with their own times and without scrolling
// or zooming, sound after the first touch, the back gesture as the back key, the offline worker.
(function () {
  const RECORDS = '/records';
  const canvas = document.getElementById('canvas');
  const notice = document.getElementById('notice');
  let persistent = false;
  let syncing = false;
  let syncAgain = false;
  let flushFailed = false;

  function say(text) {
    notice.textContent = text;
    notice.hidden = false;
    setTimeout(() => { notice.hidden = true; }, 10000);
  }

  // Copies the records to IndexedDB; a flush asked for while one runs follows it.
  function flushRecords() {
    if (!persistent) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error && !flushFailed) {
        flushFailed = true;
        say('Records could not be saved in this browser (storage full?). They stay until the page closes.');
      }
      if (syncAgain) {
        syncAgain = false;
        flushRecords();
      }
    });
  }

  function storageRefused() {
    persistent = false;
    try { FS.unmount(RECORDS); } catch (e) { /* never mounted */ }
    say('This browser keeps no records here (private mode or no storage). They stay until the page closes.');
  }

  // Without lasting storage the browser may clear the records when it runs short of space.
  function askToKeepRecords() {
    if (!navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persisted()
      .then((already) => already || navigator.storage.persist())
      .then((granted) => {
        if (!granted) say('This browser did not promise to keep the records: it may clear them when it runs short of space.');
      })
      .catch(() => {});
  }

  // Loads the records from IndexedDB before the game starts.
  function mountRecords() {
    FS.mkdir(RECORDS);
    try {
      if (!window.indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, RECORDS);
    } catch (e) {
      storageRefused();
      return;
    }
    addRunDependency('records');
    FS.syncfs(true, (error) => {
      if (error) {
        storageRefused();
      } else {
        persistent = true;
        askToKeepRecords();
      }
      removeRunDependency('records');
    });
  }

  // The desktop command line after the page's own options: index.html?arg=--log&arg=/dev/stdout
  const extra = new URLSearchParams(location.search).getAll('arg');

  window.Module = {
    canvas,
    arguments: ['--platform', 'android', '--data-dir', RECORDS].concat(extra),
    preRun: [mountRecords],
    onRuntimeInitialized() { Module.callMain(Module.arguments); },
    flushRecords,
    noteSound: (context) => sounds.push(context),
    // The run ended (the title's Exit): a page cannot close itself, so it offers a new game.
    onGameEnd() {
      flushRecords();
      say('Thanks for playing. Tap to play again.');
      document.addEventListener('pointerup', () => location.reload(), {once: true});
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };

  // Nothing but the game answers flicks and long presses.
  for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault());
  }
  document.addEventListener('touchmove', (e) => e.preventDefault(), {passive: false});

  // Touches go to the game with their own times, and with every move the browser coalesced into one event
  // per animation frame: a flick is judged from the finger, not from the frames the page manages to draw.
  const TOUCH_KINDS = {pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3};
  function sendTouch(e) {
    if (e.pointerType !== 'touch' || !Module._flickball_touch) return;
    const kind = TOUCH_KINDS[e.type];
    const box = canvas.getBoundingClientRect();
    const events = kind === 1 && e.getCoalescedEvents ? e.getCoalescedEvents() : [];
    for (const each of events.length ? events : [e]) {
      Module._flickball_touch(kind, e.pointerId, (each.clientX - box.left) / box.width,
                              (each.clientY - box.top) / box.height, each.timeStamp);
    }
  }
  for (const type of Object.keys(TOUCH_KINDS)) canvas.addEventListener(type, sendTouch);

  // Browsers start sound only after a gesture; SDL's sound contexts are noted as they are made.
  const sounds = [];
  function resumeAudio() {
    for (const context of sounds) {
      if (context.state !== 'running') context.resume();
    }
  }
  for (const type of ['touchend', 'pointerup', 'keydown']) document.addEventListener(type, resumeAudio, true);

  // The back gesture or button is the phone's back key; an entry of our own keeps the page where it is.
  history.pushState({game: true}, '');
  window.addEventListener('popstate', () => {
    history.pushState({game: true}, '');
    if (Module._flickball_back_key) Module._flickball_back_key();
  });

  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') flushRecords();
  });
  window.addEventListener('pagehide', flushRecords);

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline copy: ' + e));
  }
})();
