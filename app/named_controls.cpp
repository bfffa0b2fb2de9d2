// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "named_controls.h"

QLabel* MakeWrappingLabel(QWidget* parent, const QString& name) {
    auto* label = MakeNamed<QLabel>(parent, name);
    label->setWordWrap(true);
    // ShowText tests this flag to decide whether it manages the label's focus policy.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

void ShowText(QLabel* label, const QString& text) {
    label->setText(text);
    if (label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse)) {
        // ClickFocus lets the copy shortcut reach the selected text, yet keeps the label out of
        // the Tab order.
        label->setFocusPolicy(text.isEmpty() ? Qt::NoFocus : Qt::ClickFocus);
    }
}
