// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard: Tab and Shift+Tab stop once at each radio group, entered at its
// checked button, and at each push button; the arrow keys choose within a
// group, as Qt's radio buttons do. Enter checks the answer, and once the step
// is drawn goes on to the next; on a focused push button it presses that one.
// Held down, it does not repeat.
#include "exercise_window.h"

#include "tab_stops.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

QList<QWidget*> ExerciseWindow::TabStops() const {
    QList<QWidget*> stops;
    const QWidget* page = Pages->currentWidget();
    if (page == ChoicePage) {
        stops << ExerciseList << StartButton;
    } else if (page == StepPage) {
        for (const auto& row : StateChoices) {
            stops << row[0];
        }
        stops << WriteBackYes << CheckButton << NextButton << StepBackButton;
    } else if (page == EmptyPage) {
        stops << EmptyBackButton;
    } else {
        stops << SaveButton << SummaryBackButton;
    }
    QList<QWidget*> usable;
    for (QWidget* stop : stops) {
        if (stop->isEnabled() && !stop->isHidden()) {
            usable << stop;
        }
    }
    return usable;
}

bool ExerciseWindow::focusNextPrevChild(bool next) {
    return FocusNextTabStop(TabStops(), focusWidget(), next);
}

void ExerciseWindow::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Enter held down repeats: it would check each new step unanswered.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (auto* button = qobject_cast<QPushButton*>(focusWidget());
        button != nullptr && button->isEnabled()) {
        button->click();
    } else if (Pages->currentWidget() == StepPage) {
        (CheckButton->isEnabled() ? CheckButton : NextButton)->click();
    } else if (Pages->currentWidget() == ChoicePage) {
        StartClick();
    }
    event->accept();
}
