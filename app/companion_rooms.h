// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a window that works beside the main one (the exercise) may stand
// without hiding what a step shows: the main window's processors, memos,
// block buttons and operations. The history may go under it, as such a window
// repeats what the history says. Frames, in the screen's coordinates.
#pragma once

#include <QRect>

class QWidget;

// The gap such a window leaves, room allowing, between it and the main window.
inline constexpr int CompanionGap = 8;

struct CompanionRooms {
    QRect Beside;      // right of the main window, the screen's full height
    QRect Below;       // under the main window, the screen's full width
    QRect OverHistory; // from the screen's top down to just above the processors
    // Right of the processors' columns, the screen's full height: over the
    // history's end, the block buttons and the operations, never a cache; for
    // a window that finds no other room (a scaled screen beside an exercise).
    QRect RightOfCaches;
};

// The main window's frame: where it stands, or where it is about to stand
// once the window manager frames it (it then fits itself onto the screen).
QRect MainWindowFrame(const QWidget& main, const QRect& available);

// The rooms around the main window's frame `main` on the available screen;
// a room there is none of is empty. Within a room, FittedTopLeft
// (window_behaviours.h) moves a frame just enough to stand in it.
CompanionRooms RoomsAround(const QWidget& mainWindow, const QRect& main, const QRect& available);
