// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What Tab and Shift+Tab do: one order of the controls, in which each radio
// group is one stop, entered at its checked button. Memos pass Tab on. Within a
// group the arrow keys move the selection, as Qt's radio buttons do.
#include "form1.h"

#include "tab_stops.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

QList<QWidget*> TForm1::TabOrder() const {
    QList<QWidget*> order;
    for (QRadioButton* button : ProcessorButtons()) {
        order << button;
    }
    for (std::uint8_t i = 0; i < ProcessorCount; ++i) {
        order << StateMemos()[i] << BlockMemos()[i];
    }
    order << History << Button13;
    for (QPushButton* button : BlockButtons()) {
        order << button;
    }
    order << rd << wr << cl;
    return order;
}

// Qt's own chain follows the order too, for accessibility tools.
void TForm1::SetTabOrder() {
    QWidget* previous = nullptr;
    for (QWidget* control : TabOrder()) {
        if (previous != nullptr) {
            setTabOrder(previous, control);
        }
        previous = control;
    }
}

bool TForm1::focusNextPrevChild(bool next) {
    QList<QWidget*> stops;
    for (QWidget* control : TabOrder()) {
        if (TabStopOf(control) == control) {
            stops << control;
        }
    }
    return FocusNextTabStop(stops, focusWidget(), next);
}
