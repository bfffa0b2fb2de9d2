// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

class QWidget;

// In a web page the windows are the whole program and the page frames them:
// Qt's own frame there would offer a title bar that drags a window off its
// screen, buttons that close it or maximise it into an empty page, and
// borders that keep their size when the page scales the window to fit. Qt's
// tooltips there would take Qt's font, not the window's. Call once a window
// is made, before it is shown. Elsewhere this does nothing.
//
// FitPageToWindows: the main window stays in the corner of the page's
// screen, wherever the page moves it. A window beside it (the exercise)
// stands against it, to its right where the screen has room and else below
// it, as tall or as wide as the main window, and the page's screen shrinks to
// the two: the page shows no empty screen and scrolls no more than it must.
// They stay so as either changes its size or is shown or hidden.
#ifdef Q_OS_WASM
void KeepWindowInPage(QWidget& window);
void FitPageToWindows(QWidget& main, QWidget* beside);
#else
inline void KeepWindowInPage(QWidget&) {}
inline void FitPageToWindows(QWidget&, QWidget*) {}
#endif
