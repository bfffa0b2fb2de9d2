// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into the program under valgrind (the program has no switch of its
// own to end): once the event loop runs, clicks Button5 as a user would, lets
// the timer show the transfer and redraw, then closes the window, so that the
// program ends the way it always does and valgrind sees the whole exit. It
// hooks in as the application object is built, as the start-up benchmark's does.
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

void ClickThenClose() {
    QTimer::singleShot(500, [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* button = window->findChild<QAbstractButton*>(QStringLiteral("Button5"))) {
                button->click();
            }
        }
    });
    QTimer::singleShot(3000, [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            window->close();
        }
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(ClickThenClose)
