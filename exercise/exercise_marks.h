// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// How a checked step is marked: a mark beside each choice and the right choice
// shown, in colours and fonts that keep the window's own.
#pragma once

#include <QColor>
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

// An invalid colour, neither bold nor underlined: as the window draws it.
void Paint(QWidget* widget, const QColor& colour, bool bold, bool underline);

// «верно» or «неверно» beside a choice, named with what it marks and, when
// wrong, what was right («Процессор1: неверно, правильно S»).
void Mark(QLabel* mark, const QString& marked, bool right, const QString& truth);

// The right choice, green and underlined.
void ShowRightChoice(QAbstractButton* button);
