// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The icon in the title bar, the task bar and the window switcher: PNGs at the
// usual sizes, so that no size is scaled from another and no SVG plugin is needed.
#include "window_behaviours.h"

#include <QIcon>

QIcon WindowIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    }
    return icon;
}
