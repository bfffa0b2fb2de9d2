// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's outer size, frame included, is the layout's; the frame is known
// only once a window manager has framed the shown window.
#include "form1.h"

#include "form1_layout.h"
#include "window_behaviours.h"

#include <QTimer>

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, &TForm1::FitOuterSize);
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A window manager frames the window after it is shown, and moves it then.
    FitOuterSize();
}

// The client area shrinks by the frame, once, when the frame is first known.
void TForm1::FitOuterSize() {
    if (outerSizeFitted || !isVisible()) {
        return;
    }
    const QRect outer = frameGeometry();
    const int frameWidth = outer.width() - width();
    const int frameHeight = outer.height() - height();
    if (frameWidth > 0 || frameHeight > 0) {
        outerSizeFitted = true;
        resize(FormOuterWidth - frameWidth, FormOuterHeight - frameHeight);
        PlaceOnScreen(*this);
    }
}
