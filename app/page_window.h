// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

class QWidget;

// In a web page the window is the whole program and the page frames it: Qt's
// own frame there would offer a title bar that drags the window off its
// screen, buttons that close it or maximise it into an empty page, and
// borders that keep their size when the page scales the window to fit. Qt's
// tooltips there would take Qt's font, not the window's. Call once the window
// is made, before it is shown. Elsewhere this does nothing.
//
// A window beside the main one (the exercise) keeps Qt's title bar there, to
// be moved by, but no button: closed, it could not be opened again, and
// maximised it would cover the main window.
#ifdef Q_OS_WASM
void KeepWindowInPage(QWidget& window);
void KeepCompanionInPage(QWidget& window);
#else
inline void KeepWindowInPage(QWidget&) {}
inline void KeepCompanionInPage(QWidget&) {}
#endif
