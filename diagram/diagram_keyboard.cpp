// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard: Left and Right go a step back and forward, Home and End to
// the first step and the last, wherever the focus is; on the slider they
// move it, which comes to the same. Tab and Shift+Tab go round the buttons,
// the slider and the choice of arrows, where Up and Down choose; Return and
// Enter press the focused button.
#include "diagram_window.h"

#include "tab_stops.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSlider>

QList<QWidget*> DiagramWindow::TabStops() const {
    QList<QWidget*> usable;
    for (QWidget* stop : {static_cast<QWidget*>(BackButton), static_cast<QWidget*>(ForwardButton),
                          static_cast<QWidget*>(Slider), static_cast<QWidget*>(ViewChoice),
                          static_cast<QWidget*>(SaveButton)}) {
        if (stop->isEnabled() && !stop->isHidden()) {
            usable << stop;
        }
    }
    return usable;
}

bool DiagramWindow::focusNextPrevChild(bool next) {
    return FocusNextTabStop(TabStops(), focusWidget(), next);
}

// Left, Right, Home and End move along the timeline; false for any other key.
bool DiagramWindow::TimelineKey(const QKeyEvent& event) {
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    switch (event.key()) {
    case Qt::Key_Left:
        BackClick();
        return true;
    case Qt::Key_Right:
        ForwardClick();
        return true;
    case Qt::Key_Home:
        GoTo(1);
        return true;
    case Qt::Key_End:
        GoTo(Steps().Count());
        return true;
    default:
        return false;
    }
}

// A push button would take the arrows to move the focus: its keys come here first.
void DiagramWindow::TakeTimelineKeys() {
    for (QPushButton* button : {BackButton, ForwardButton, SaveButton}) {
        button->installEventFilter(this);
    }
    // Up and Down choose the view; Home and End stay the timeline's.
    ViewChoice->installEventFilter(this);
}

bool DiagramWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && TimelineKey(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DiagramWindow::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (TimelineKey(*event)) {
        event->accept();
        return;
    }
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        button != nullptr && button->isEnabled()) {
        button->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
