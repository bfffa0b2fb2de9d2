// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The exercise window stands to the right of the main window, tops level, when
// the screen has room there, and otherwise as near to that as keeps it wholly
// on the screen (FittedTopLeft, as the main window's own place is fitted).
// Its frame is known only once a window manager has framed it.
#include "exercise_window.h"

#include "form1.h"
#include "form1_layout.h"
#include "window_behaviours.h"

#include <QLayout>
#include <QScreen>
#include <QTimer>

namespace {

inline constexpr int Gap = 8;

// Where the main window stands or is about to stand: a framed one moves to its
// fitted place once the window manager frames it, which may come after this
// window is shown; a frameless one (in a web page, which frames it) stays.
QRect MainFrame(const QWidget& main, const QRect& available) {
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

} // namespace

void ExerciseWindow::PlaceBesideMainWindow() {
    const QScreen* screen = form.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QRect main = MainFrame(form, available);
    QRect frame = frameGeometry();
    frame.moveTopLeft({main.right() + 1 + Gap, main.top()});
    move(FittedTopLeft(frame, available));
}

void ExerciseWindow::FitHeight() {
    layout()->activate();
    const int needed = heightForWidth(width());
    if (needed <= height()) {
        return;
    }
    resize(width(), needed);
    if (const QScreen* screen = this->screen(); screen != nullptr && isVisible()) {
        move(FittedTopLeft(frameGeometry(), screen->availableGeometry()));
    }
}

void ExerciseWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!placed) {
        ReserveHeight();
        PlaceBesideMainWindow();
        QTimer::singleShot(0, this, &ExerciseWindow::PlaceBesideMainWindow);
    }
}

bool ExerciseWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Placed once more when the window manager's frame is first known, whatever
    // event brings it (a move, an expose, the activation): its size decides
    // whether the window fits beside the main one.
    if (!placed && isVisible() && frameGeometry().size() != size()) {
        placed = true;
        QTimer::singleShot(0, this, &ExerciseWindow::PlaceBesideMainWindow);
    }
    return handled;
}
