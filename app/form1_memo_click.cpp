// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A click on a processor's state memo selects that processor.
#include "form1.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // A click is a press and release of the left button over the memo; the
    // release reaches the viewport that took the press.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* viewport = static_cast<QWidget*>(watched);
        if (mouse->button() == Qt::LeftButton &&
            viewport->rect().contains(mouse->position().toPoint())) {
            for (const ProcessorControl& row : ProcessorControls) {
                if ((this->*row.StateMemo.Member)->viewport() == viewport) {
                    (this->*row.MemoClick)();
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
