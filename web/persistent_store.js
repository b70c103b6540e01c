// Banana Brawl's saved progress in a browser (given to emcc with --pre-js by cmake/web.cmake).
//
// The data folder /data, where the preference store keeps its SQLite file, is emscripten's
// IDBFS: files in memory that are copied to and from the page's IndexedDB. Before main() runs
// the folder is filled from IndexedDB (a run dependency taken in preRun), and after every change
// the store commits (engine/prefs/pref_durability_web.cpp) the folder is copied back, so a
// reload, a closed tab or a killed browser keeps every committed value. One copy runs at a time;
// commits made while it runs are folded into one more copy after it.
//
// A browser that refuses storage (private mode, storage blocked, IndexedDB missing or throwing,
// no answer in time) or whose storage is full gets one line on the console, and the game plays
// on from memory: the folder stays, it is only no longer copied.
//
// Two faults of emscripten 3.1.6's IDBFS are worked around here. It loses the error of a failed
// request (it reports `this.error`, which is undefined there), and it waits for ever on a
// transaction that aborts, as a full quota makes one do. So the database is opened here, where
// the error is kept, and handed to IDBFS through its cache of open databases; and each
// transaction IDBFS starts on it is watched for an error or an abort.
(function () {
  var FOLDER = '/data';
  // A browser that neither opens nor refuses the database must not hold the start for ever.
  var OPEN_TIMEOUT_MS = 5000;

  // The database is opened in preInit, while the program compiles, so that the start waits
  // only for the folder to be filled: {error, db} once IndexedDB answered.
  var opened = null;
  var whenOpened = null;  // the start, waiting for that answer
  var givenUp = false;    // the start went on without it

  // What the page (and its tests) can see of the store.
  var store = {
    state: 'starting',  // 'persistent' once filled from IndexedDB; 'memory' when storage failed
    reason: '',         // why 'memory'
    openMs: 0,          // how long IndexedDB took to open the database (from preInit)
    mountMs: 0,         // how long the folder held the start (preRun to the end of filling)
    syncs: 0,           // copies to IndexedDB that finished
    lastSyncMs: 0,      // how long the last one took, from its commit to IndexedDB's answer
    committed: committed,
    settled: settled,
  };
  Module['persistentStore'] = store;

  var copying = false;  // a copy to IndexedDB is in flight
  var again = false;    // a commit came while it was: one more copy after it
  var waiting = [];     // settled() promises for the end of the copies

  Module['preInit'] = [].concat(Module['preInit'] || [], [open]);
  Module['preRun'] = [].concat(Module['preRun'] || [], [mount]);

  function open() {
    var started = performance.now();
    openDatabase(function (error, db) {
      store.openMs = performance.now() - started;
      if (givenUp) {
        // The game plays from memory already: let the database go.
        if (db) db.close();
        return;
      }
      opened = {error: error, db: db};
      if (whenOpened) whenOpened();
    });
  }

  function mount() {
    var started = performance.now();
    try {
      FS.mkdir(FOLDER);
    } catch (e) {
      // There already: the mount goes over it.
    }
    FS.mount(IDBFS, {}, FOLDER);
    addRunDependency('persistent-store');
    function ready(failure) {
      store.mountMs = performance.now() - started;
      if (failure) giveUp(failure);
      else store.state = 'persistent';
      // Never from inside preRun itself (a refusal known at once answers there): the last
      // dependency gone starts the run, which must not begin in the middle of preRun.
      Promise.resolve().then(function () { removeRunDependency('persistent-store'); });
    }
    var timer = 0;
    function fill() {
      clearTimeout(timer);
      whenOpened = null;
      if (opened.error) return ready(opened.error);
      watchTransactions(opened.db);
      IDBFS.dbs[FOLDER] = opened.db;
      copy(true, ready);
    }
    if (opened) return fill();
    whenOpened = fill;
    timer = setTimeout(function () {
      whenOpened = null;
      givenUp = true;
      ready('IndexedDB did not answer within ' + OPEN_TIMEOUT_MS / 1000 + ' s');
    }, OPEN_TIMEOUT_MS);
  }

  // Opens IDBFS's database for the folder (its name, version and layout); answers once with
  // (error) or (null, db).
  function openDatabase(done) {
    var request;
    try {
      var factory = typeof indexedDB != 'undefined' ? indexedDB : null;
      if (!factory) return done('this browser has no IndexedDB');
      request = factory.open(FOLDER, IDBFS.DB_VERSION);
    } catch (e) {
      return done(e);
    }
    request.onupgradeneeded = function () {
      var db = request.result;
      var files = db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)
          ? request.transaction.objectStore(IDBFS.DB_STORE_NAME)
          : db.createObjectStore(IDBFS.DB_STORE_NAME);
      if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', {unique: false});
    };
    request.onsuccess = function () {
      var db = request.result;
      // A newer page in another tab that changes the database's layout must not wait for this
      // one; the copies after it fail, and say so once.
      db.onversionchange = function () { db.close(); };
      done(null, db);
    };
    request.onerror = function (e) {
      e.preventDefault();
      done(request.error || 'IndexedDB refused to open the database');
    };
  }

  // The copy running now: {failure, finish}. Its transactions report to it.
  var current = null;

  function watchTransactions(db) {
    var begin = db.transaction;
    db.transaction = function () {
      var transaction = begin.apply(db, arguments);
      transaction.addEventListener('error', function (e) {
        failed((e.target && e.target.error) || transaction.error, false);
      });
      transaction.addEventListener('abort', function () {
        failed(transaction.error, true);
      });
      return transaction;
    };
  }

  function failed(error, over) {
    if (!current) return;
    if (!current.failure) current.failure = error || 'an IndexedDB transaction failed without saying why';
    // IDBFS never answers for a transaction that aborted.
    if (over) current.finish();
  }

  // Copies the folder from IndexedDB (`fill`) or to it; answers once with a failure or nothing.
  function copy(fill, done) {
    var run = {failure: null, over: false};
    run.finish = function (error) {
      if (run.over) return;
      run.over = true;
      current = null;
      done(error || run.failure);
    };
    current = run;
    try {
      FS.syncfs(fill, run.finish);
    } catch (e) {
      run.finish(e);
    }
  }

  // Called by the store after each commit.
  function committed() {
    if (store.state != 'persistent') return;
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    var started = performance.now();
    copy(false, function (failure) {
      copying = false;
      if (failure) {
        again = false;
        giveUp(failure);
      } else {
        store.syncs++;
        store.lastSyncMs = performance.now() - started;
        if (again) {
          again = false;
          committed();
          return;
        }
      }
      waiting.splice(0).forEach(function (resolve) { resolve(); });
    });
  }

  // A promise for the moment no copy is running or waiting to run.
  function settled() {
    return new Promise(function (resolve) {
      if (copying) waiting.push(resolve);
      else resolve();
    });
  }

  // The one line for a browser whose storage cannot be used; the game plays on from memory.
  function giveUp(failure) {
    if (store.state == 'memory') return;
    store.state = 'memory';
    store.reason = describe(failure);
    console.warn('Banana Brawl: progress cannot be kept in this browser (' + store.reason +
                 '); the game plays on from memory and saves nothing more of this visit');
  }

  function describe(failure) {
    if (typeof failure == 'string') return failure;
    var name = (failure && failure.name) || 'Error';
    var message = failure && failure.message;
    var detail = message ? name + ': ' + message : name;
    if (name == 'QuotaExceededError') return 'the storage is full: ' + detail;
    return 'the storage is refused: ' + detail;
  }
})();
