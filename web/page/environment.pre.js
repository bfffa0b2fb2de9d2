// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Linked into mesi-simulator.js (--pre-js): the environment the page asks for
// (its `environment` setting, such as QT_SCALE_FACTOR) is set before main
// runs, where Qt reads it.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    Object.assign(ENV, Module['environment'] || {});
});
