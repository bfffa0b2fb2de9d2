// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "status_line.h"

#include <QFontMetrics>

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    // With its width ignored by the layout, a long message cannot widen the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

void StatusLine::SetMessage(const QString& said) {
    message = said;
    setToolTip(said);
    setAccessibleName(said);
    Elide();
}

QSize StatusLine::sizeHint() const {
    const QMargins margins = contentsMargins();
    // Measures the whole message, not the cut text on show, so the hint does not shrink with the
    // line.
    return {fontMetrics().horizontalAdvance(message) + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize StatusLine::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Elide();
}

void StatusLine::Elide() {
    // Cuts from message each time, not from text(), so a line made wider gets its words back.
    setText(fontMetrics().elidedText(message, Qt::ElideMiddle, contentsRect().width()));
}
