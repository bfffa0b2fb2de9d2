// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "diagram_view.h"

#include "diagram_painter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Smaller than this the labels are no longer read.
constexpr double SmallestScale = 0.6;

} // namespace

DiagramView::DiagramView(std::uint8_t protocol, QWidget* parent)
    : QWidget(parent), layout(LayOutDiagram(protocol, parent->font())) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::NoFocus);
}

void DiagramView::Show(const StepLight* light) {
    if (light != nullptr) {
        shown = *light;
    } else {
        shown.reset();
    }
    update();
}

QSize DiagramView::sizeHint() const {
    return layout.Size.toSize();
}

QSize DiagramView::minimumSizeHint() const {
    return (layout.Size * SmallestScale).toSize();
}

int DiagramView::heightForWidth(int width) const {
    return static_cast<int>(std::lround(width * layout.Size.height() / layout.Size.width()));
}

void DiagramView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const double scale = std::min(width() / layout.Size.width(), height() / layout.Size.height());
    painter.translate((width() - layout.Size.width() * scale) / 2,
                      (height() - layout.Size.height() * scale) / 2);
    painter.scale(scale, scale);
    PaintDiagram(painter, layout, Shown());
}
