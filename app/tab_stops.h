// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Tab and Shift+Tab over one order of stops, in which each radio group is one
// stop, entered at its checked button; the arrow keys choose within a group, as
// Qt's radio buttons do. Both windows move focus this way.
#pragma once

#include <QList>

class QWidget;

// The stop a control belongs to: a radio group's is its first button.
QWidget* TabStopOf(QWidget* control);

// Focuses the stop after (or before) the one holding focused, going round; from
// outside the stops, the first (or last). False when there are no stops.
bool FocusNextTabStop(const QList<QWidget*>& stops, QWidget* focused, bool next);
