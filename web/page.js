// page.js - the page around a program of the virtual PC (NAME.html, made by
// mouselib_add_program from page.html.in): the machine's settings from the
// page's address, the chooser of program and adapter, the program's output,
// and how it ended.
//
// The address takes the virtual PC's settings as parameters, with the
// values the desktop's environment variables take (VPC_ADAPTER=ega,
// VPC_TEXT=80x43, ...), and pointerlock=1 for pointer lock on a click. A
// parameter this page does not know, one given twice, or a value with a
// control character in it (which the program would cut or break into
// lines) stops the page with a message naming it; a value the machine does
// not take is the program's own message, as on the desktop. The chooser
// shows the address's settings. What the page shows is also in window.mouselibPage, for
// tests and benchmarks: state ('loading', 'running', 'ended'), exitCode,
// message (the program's last line, or what stopped it), output (its
// lines), firstFrameMs (the first frame, in ms after navigation),
// recording (the last recording's script, once it ended).
//
// Record starts the program again with record=1 in the address, which
// records the session (VPC_RECORD) from its start; Stop recording, or the
// program's end, offers the script as a download, NAME.script, to replay
// headless with VPC_SCRIPT (docs/scripts.md).
(function() {
  'use strict';
  var Settings = ['VPC_ADAPTER', 'VPC_TEXT', 'VPC_MOUSE', 'VPC_BUTTONS', 'VPC_HEAP', 'VPC_WHEEL'];
  var script = document.currentScript;
  var program = script.dataset.program;
  var page = window.mouselibPage = {
    program: program, state: 'loading', exitCode: null, message: '', output: [], firstFrameMs: null
  };
  var status = document.getElementById('status');
  var output = document.getElementById('output');
  var area = document.getElementById('area');
  var canvas = document.getElementById('screen');
  var params = new URLSearchParams(location.search);

  function show(text, ended) {
    status.textContent = text;
    status.className = ended ? 'ended' : '';
  }
  function write(line) {
    page.output.push(line);
    page.message = line;
    output.textContent += line + '\n';
  }
  function end(code, message) {
    if (page.state === 'ended') return;
    page.state = 'ended';
    page.exitCode = code;
    if (message) write(message);
    show(program + (code === null ? ' stopped: ' + page.message : ' ended with exit code ' + code), true);
  }

  // Control characters: C0, DEL and C1. A text as a message shows it, with
  // them as \uXXXX.
  var Controls = /[\u0000-\u001f\u007f-\u009f]/g;
  function hex(c) { return c.charCodeAt(0).toString(16).toUpperCase().padStart(4, '0'); }
  function shown(text) { return text.replace(Controls, function(c) { return '\\u' + hex(c); }); }

  // The settings of the address, as strict as the desktop's environment:
  // the first fault in the address's order stops the page.
  var env = {};
  var given = {};   // each parameter's values, in order
  var fault = null;
  params.forEach(function(value, name) {
    (given[name] = given[name] || []).push(value);
    var control = value.match(Controls);
    if (fault) return;
    if (Settings.indexOf(name) < 0 && name !== 'pointerlock' && name !== 'record') {
      fault = shown(name) + ': not a setting of this page; it takes ' + Settings.join(', ') + ', pointerlock=1 and record=1';
    } else if (given[name].length > 1) {
      fault = name + ': given more than once (' + given[name].map(shown).join(', ') + '); the address takes a setting once';
    } else if (control) {
      fault = name + ': a control character (U+' + hex(control[0]) + ') in its value ' +
              shown(value) + '; a value takes printable characters only';
    } else if (Settings.indexOf(name) >= 0) {
      env[name] = value;
    }
  });

  // The chooser: another program or adapter is another address. It shows
  // the address's settings, also one the machine does not take; none where
  // the address gives two.
  var choose = document.getElementById('program');
  (window.MouselibPrograms || [program]).forEach(function(name) {
    var option = document.createElement('option');
    option.textContent = name;
    option.selected = name === program;
    choose.appendChild(option);
  });
  function go() {
    var next = new URLSearchParams(params);
    document.querySelectorAll('select[data-setting]').forEach(function(select) {
      if (select.value) next.set(select.dataset.setting, select.value);
      else next.delete(select.dataset.setting);
    });
    var query = next.toString();
    location.href = choose.value + '.html' + (query ? '?' + query : '');
  }
  document.querySelectorAll('#bar select').forEach(function(select) {
    var values = given[select.dataset.setting];
    if (values && values.length > 1) select.selectedIndex = -1;
    else if (values) {
      var value = shown(values[0]);
      var option = Array.prototype.find.call(select.options, function(o) { return o.value === value || o.text === value; });
      if (!option) {
        option = document.createElement('option');
        option.textContent = value;
        select.appendChild(option);
      }
      option.selected = true;
    }
    select.addEventListener('change', go);
  });
  document.getElementById('restart').addEventListener('click', function() { location.reload(); });
  document.getElementById('fullscreen').addEventListener('click', function() {
    area.requestFullscreen().then(function() { area.focus(); }, function() {});
  });

  if (fault) {
    end(null, fault);
    return;
  }

  // Record: the program again from its start, recording; then Stop
  // recording ends it (the machine writes the last screen's line) and the
  // script comes to offerRecording.
  function setUpRecord(on) {
    var button = document.getElementById('record');
    button.textContent = on ? 'Stop recording' : 'Record';
    button.addEventListener('click', function() {
      if (button.textContent === 'Stop recording' && window.Module.vpcStopRecording) {
        button.textContent = 'Record';
        window.Module.vpcStopRecording();
        return;
      }
      var next = new URLSearchParams(params);
      next.set('record', '1');
      location.href = program + '.html?' + next.toString();
    });
  }
  function offerRecording(text) {
    page.recording = text;
    document.getElementById('record').textContent = 'Record';
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
    link.download = program + '.script';
    document.body.appendChild(link);
    link.click();
    link.remove();
  }

  // A trap of WebAssembly is the run-time error the desktop reports for the
  // same fault; the program cannot go on after it.
  function trapped(error) {
    var text = String(error && error.message || error);
    if (/divide by zero/.test(text)) return end(200, 'Runtime error 200');
    if (/memory access out of bounds/.test(text)) return end(216, 'Runtime error 216');
    end(null, text);
  }
  // Only the program's own faults end it: a trap, or an error thrown by its
  // script (the run time's); an error of another script of the page leaves
  // the program running.
  function programs(error, file) {
    return error instanceof WebAssembly.RuntimeError ||
           (!!file && file.slice(file.lastIndexOf('/') + 1).split('?')[0] === program + '.js');
  }
  window.addEventListener('error', function(e) {
    // After exit() the run time throws ExitStatus to leave the program's
    // stack: the end, already shown, and no error.
    if (e.error && e.error.name === 'ExitStatus') { e.preventDefault(); return; }
    if (page.state !== 'ended' && programs(e.error, e.filename)) trapped(e.error || e.message);
  });
  window.addEventListener('unhandledrejection', function(e) {
    if (page.state !== 'ended' && programs(e.reason, '')) trapped(e.reason);
  });

  var recording = params.get('record') === '1';
  if (recording) env.VPC_RECORD = 'page';
  setUpRecord(recording);

  window.Module = {
    vpcCanvas: canvas,
    vpcArea: area,
    vpcPointerLock: params.get('pointerlock') === '1',
    preRun: [function() { Object.keys(env).forEach(function(name) { ENV[name] = env[name]; }); }],
    print: write,
    printErr: write,
    onExit: function(code) { end(code); },
    onAbort: function(what) { end(null, String(what)); },
    onRecorded: offerRecording,
    onFrame: function() {
      if (page.firstFrameMs !== null) return;
      page.firstFrameMs = performance.now();
      page.state = 'running';
      show(program + ' is running');
    }
  };
  var code = document.createElement('script');
  code.src = program + '.js';
  code.onerror = function() { end(null, 'cannot load ' + program + '.js'); };
  document.body.appendChild(code);
  area.focus();
})();
