// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Shrinking the window stops where it would hide a control: the blocks and the
// operation panel stand at its right and bottom edges.
#include "window_behaviours.h"

#include <QWidget>

void HoldEveryControl(QWidget& window) {
    const QRect controls = window.childrenRect();
    window.setMinimumSize(controls.right() + 1, controls.bottom() + 1);
}
