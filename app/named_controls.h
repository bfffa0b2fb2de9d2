// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The controls of the windows beside the main one, built in code: each made
// with its objectName, by which tests and screen readers find it, and its caption.
#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QString>

#include <type_traits>

template <typename Control>
Control* MakeNamed(QWidget* parent, const QString& name, const QString& caption = {}) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    if constexpr (std::is_base_of_v<QAbstractButton, Control> || std::is_same_v<Control, QLabel>) {
        control->setText(caption);
    }
    return control;
}

// A label whose text may be long: it wraps, and a mouse can select it to copy.
QLabel* MakeWrappingLabel(QWidget* parent, const QString& name);

// Sets a label's text; one that can be selected to copy from takes the focus
// only while it has text, for an empty one gives a screen reader nothing to say.
void ShowText(QLabel* label, const QString& text);
