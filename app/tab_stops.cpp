// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tab_stops.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QWidget>

QWidget* TabStopOf(QWidget* control) {
    const auto* button = qobject_cast<QAbstractButton*>(control);
    // The group holds at least this button, so its list is never empty.
    if (button != nullptr && button->group() != nullptr) {
        return button->group()->buttons().constFirst();
    }
    return control;
}

bool FocusNextTabStop(const QList<QWidget*>& stops, QWidget* focused, bool next) {
    if (stops.isEmpty()) {
        return false;
    }
    const auto count = stops.size();
    const auto at = stops.indexOf(TabStopOf(focused));
    // Backward steps add count - 1 to keep the left side of % from going negative: with four
    // stops, back from 0 gives (0 + 3) % 4 = 3.
    const auto target = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    QWidget* stop = stops[target];
    if (const auto* button = qobject_cast<QAbstractButton*>(stop);
        button != nullptr && button->group() != nullptr && button->group()->checkedButton()) {
        // With nothing checked, the group is entered at its first button.
        stop = button->group()->checkedButton();
    }
    stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
