// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A window at its fixed place can leave a small or scaled screen (a projector at
// 1.5x): it then moves just enough to stand on the screen's available area.
#include "window_behaviours.h"

#include "form1_layout.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// One axis: the start stays if the length fits, else moves in as far as needed.
int FittedStart(int start, int length, int availableStart, int availableLength) {
    if (length >= availableLength) {
        return availableStart;
    }
    return std::clamp(start, availableStart, availableStart + availableLength - length);
}

} // namespace

QPoint FittedTopLeft(const QRect& frame, const QRect& available) {
    return {FittedStart(frame.left(), frame.width(), available.left(), available.width()),
            FittedStart(frame.top(), frame.height(), available.top(), available.height())};
}

void PlaceOnScreen(QWidget& window) {
    QRect frame = window.frameGeometry();
    frame.moveTopLeft({FormLeft, FormTop});
    const QScreen* screen = window.screen();
    window.move(screen != nullptr ? FittedTopLeft(frame, screen->availableGeometry())
                                  : frame.topLeft());
}
