// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Linked into mesi-simulator.js (--pre-js): the environment the page asks for
// (its `environment` setting, such as QT_SCALE_FACTOR) is set before main
// runs, where Qt reads it; and the files it hands over (its `files`
// setting, path to bytes, such as a teacher's template) are put into the
// program's file system, which only code inside the module can reach.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    Object.assign(ENV, Module['environment'] || {});
    // ES5: the link's optimiser (Debian's acorn) reads no later syntax here.
    var files = Module['files'] || {};
    Object.keys(files).forEach(function (path) {
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')) || '/');
        FS.writeFile(path, files[path]);
    });
});
