// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard: Left and Right go a step back and forward, Home and End to
// the first step and the last, wherever the focus is; on the slider they
// move it, which comes to the same. Tab and Shift+Tab go round the buttons
// and the slider; Return and Enter press the focused button.
#include "diagram_window.h"

#include "tab_stops.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSlider>

QList<QWidget*> DiagramWindow::TabStops() const {
    QList<QWidget*> usable;
    for (QWidget* stop : {static_cast<QWidget*>(BackButton), static_cast<QWidget*>(ForwardButton),
                          static_cast<QWidget*>(Slider), static_cast<QWidget*>(SaveButton)}) {
        if (stop->isEnabled() && !stop->isHidden()) {
            usable << stop;
        }
    }
    return usable;
}

bool DiagramWindow::focusNextPrevChild(bool next) {
    return FocusNextTabStop(TabStops(), focusWidget(), next);
}

void DiagramWindow::keyPressEvent(QKeyEvent* event) {
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        BackClick();
        break;
    case Qt::Key_Right:
        ForwardClick();
        break;
    case Qt::Key_Home:
        GoTo(1);
        break;
    case Qt::Key_End:
        GoTo(Steps().Count());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* button = qobject_cast<QPushButton*>(focusWidget());
            button != nullptr && button->isEnabled()) {
            button->click();
        }
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}
