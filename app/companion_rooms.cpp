// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "companion_rooms.h"

#include "form1_layout.h"
#include "window_behaviours.h"

#include <QWidget>

#include <algorithm>
#include <iterator>

// A frameless main window (in a web page, which frames it) stays where it is.
QRect MainWindowFrame(const QWidget& main, const QRect& available) {
    QRect frame = main.frameGeometry();
    if (main.windowFlags().testFlag(Qt::FramelessWindowHint)) {
        return frame;
    }
    if (frame.width() < FormOuterWidth) {
        frame.setSize({FormOuterWidth, FormOuterHeight});
    }
    frame.moveTopLeft({FormLeft, FormTop});
    frame.moveTopLeft(FittedTopLeft(frame, available));
    return frame;
}

CompanionRooms RoomsAround(const QWidget& mainWindow, const QRect& main, const QRect& available) {
    CompanionRooms rooms;
    rooms.Beside = QRect(QPoint(main.right() + 1, available.top()), available.bottomRight())
                       .intersected(available);
    rooms.Below = QRect(QPoint(available.left(), main.bottom() + 1), available.bottomRight())
                      .intersected(available);
    // Before the window manager has framed the main window its title bar is
    // not counted: the room then ends higher, never over the processors.
    const int titleBar =
        std::max(0, mainWindow.geometry().top() - mainWindow.frameGeometry().top());
    const int processors = main.top() + titleBar + ProcessorPlaces[0].Button.top();
    rooms.OverHistory =
        QRect(available.topLeft(), QPoint(available.right(), processors - CompanionGap / 2 - 1))
            .intersected(available);
    const int border =
        std::max(0, mainWindow.geometry().left() - mainWindow.frameGeometry().left());
    const ProcessorPlace& last = ProcessorPlaces[std::size(ProcessorPlaces) - 1];
    const int columns = std::max(last.Button.right(), last.StateMemo.right() + BlockMemoOffset);
    rooms.RightOfCaches =
        QRect(QPoint(main.left() + border + columns + CompanionGap / 2 + 1, available.top()),
              available.bottomRight())
            .intersected(available);
    return rooms;
}
