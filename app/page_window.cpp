// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "page_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolTip>
#include <QWidget>

void KeepWindowInPage(QWidget& window) {
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The page makes the program's screen the window's size: the window,
    // whose outer size is the layout's, fills it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window.move(screen->availableGeometry().topLeft());
    }
    QToolTip::setFont(window.font());
}

void KeepCompanionInPage(QWidget& window) {
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}
