// The page around the game: the settings form, message boxes, downloads,
// sound on the first gesture, and sharing a game as a link.
var Module = (function () {
  var canvas = document.getElementById('canvas');
  var form = document.getElementById('settings');
  var message = document.getElementById('message');
  var params = new URLSearchParams(location.search);
  var recordPath = '/session/record.txt';
  var playing = { game: null, table: null };
  var sharing = false;  // a recording is made: the game can be shared

  function show(element, on) { element.hidden = !on; }

  // The right button gives the pointer back to the page (the game's own
  // handler), so it opens no menu over the table.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // Browsers start sound only after a gesture on the page.
  function resumeAudio() {
    if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx &&
        AL.currentCtx.audioCtx.state !== 'running') {
      AL.currentCtx.audioCtx.resume();
    }
  }
  ['pointerdown', 'keydown', 'touchstart'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, true);
  });

  function showMessage(caption, text) {
    message.querySelector('h2').textContent = caption || 'Baize';
    message.querySelector('pre').textContent = text;
    show(message, true);
    return new Promise(function (resolve) {
      message.querySelector('button').onclick = function () { show(message, false); resolve(); };
    });
  }

  var gameNames = { 1007: '9', 1008: '15', 1010: 'snooker' };

  // values: screen, game, table, aim preview, look, match, race, the two
  // seats (0 a person, 1..5 the computer's level); names: the people's.
  // Play or Instructions.
  function runDialog(title, values, names) {
    form.elements.game.value = String(values[1]);
    form.elements.table.value = String(values[2]);
    form.elements.aim.checked = values[3] !== 0;
    form.elements.look.value = String(values[4]);
    form.elements.match.value = String(values[5] ? 1 : 0);
    form.elements.race.value = String(values[6] >= 1 && values[6] <= 99 ? values[6] : 3);
    form.elements.seat0.value = String(values[7]);
    form.elements.seat1.value = String(values[8]);
    form.elements.name0.value = names[0];
    form.elements.name1.value = names[1];
    show(document.getElementById('loading'), false);
    show(form, true);
    form.querySelector('.default').focus();
    return new Promise(function (resolve) {
      function finish(outcome) {
        var race = Math.round(Number(form.elements.race.value));
        var result = [values[0], Number(form.elements.game.value), Number(form.elements.table.value),
                      form.elements.aim.checked ? 1 : 0, Number(form.elements.look.value),
                      Number(form.elements.match.value), race >= 1 && race <= 99 ? race : 3,
                      Number(form.elements.seat0.value), Number(form.elements.seat1.value)];
        if (outcome === 1) {
          show(form, false);
          playing.game = gameNames[result[1]];
          playing.table = String(result[2]);
          canvas.focus();
        }
        resolve({ outcome: outcome, values: result,
                  names: [form.elements.name0.value, form.elements.name1.value] });
      }
      form.onsubmit = function (e) { e.preventDefault(); finish(1); };
      form.querySelector('[value=instructions]').onclick = function () { finish(2); };
    });
  }

  function download(name, bytes) {
    var url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  // A recording travels in the address's fragment, deflated and base64url.
  function squeeze(text) {
    var stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    return new Response(stream).arrayBuffer().then(function (buffer) {
      var bytes = new Uint8Array(buffer), binary = '';
      for (var i = 0; i < bytes.length; i++) binary += String.fromCharCode(bytes[i]);
      return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    });
  }
  function unsqueeze(code) {
    var binary = atob(code.replace(/-/g, '+').replace(/_/g, '/'));
    var bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    return new Response(stream).text();
  }

  function shareLink() {
    Module._fflush(0);
    var text = FS.readFile(recordPath, { encoding: 'utf8' });
    return squeeze(text).then(function (code) {
      var query = new URLSearchParams();
      if (playing.game) query.set('game', playing.game);
      if (playing.table) query.set('table', playing.table);
      return location.origin + location.pathname + '?' + query.toString() + '#rec=' + code;
    });
  }

  document.getElementById('share').onclick = function () {
    var note = document.getElementById('shared');
    shareLink().then(function (link) {
      Module.baizeSharedLink = link;
      return navigator.clipboard.writeText(link).then(function () {
        note.textContent = 'Link copied';
      }, function () {
        note.textContent = '';
        return showMessage('Share this game', link);
      });
    });
  };

  function start() {
    var extra = [];
    if (location.hash.indexOf('#rec=') === 0) {
      // A shared game: its frames replayed, then the table is left as it is.
      return unsqueeze(location.hash.slice(5)).then(function (text) {
        FS.writeFile('/session/shared.txt', text);
        return Module.baizeStart(['--input', '/session/shared.txt', '--state', '/session/shared.json'])
          .then(function () { return 'That was the shared game, replayed to its last frame.'; });
      }, function () {
        return showMessage('Baize', 'The shared link is damaged: it cannot be replayed.');
      });
    }
    playing.game = params.get('game');
    playing.table = params.get('table');
    extra.push('--record', recordPath);
    sharing = true;
    return Module.baizeStart(extra);
  }

  return {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    baizeDialog: runDialog,
    baizeMessage: function (caption, text) { showMessage(caption, text); },
    baizeDownload: download,
    baizeShareLink: shareLink,
    baizeDevice: function () {
      show(document.getElementById('loading'), false);
      show(document.getElementById('bar'), sharing);
    },
    baizeReady: function (hook) {
      if (hook) {
        show(document.getElementById('loading'), false);
        window.baizeHookReady = true;
        return;
      }
      start().then(function (note) {
        show(document.getElementById('bar'), false);
        showMessage('Baize', (note ? note + ' ' : 'The game has ended. ') +
                    'Reload the page to play again.');
      });
    },
    onAbort: function (what) { showMessage('Baize stopped', String(what)); },
  };
})();
