// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "diagram_view.h"

#include "diagram_painter.h"

#include <QPainter>
#include <QTransform>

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

QTransform DiagramView::Placement() const {
    const double scale = std::min(width() / layout.Size.width(), height() / layout.Size.height());
    QTransform placement;
    placement.translate((width() - layout.Size.width() * scale) / 2,
                        (height() - layout.Size.height() * scale) / 2);
    placement.scale(scale, scale);
    return placement;
}

void DiagramView::paintEvent(QPaintEvent*) {
    const double ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (unlit.size() != pixels || unlit.devicePixelRatio() != ratio) {
        unlit = QImage(pixels, QImage::Format_RGB32);
        unlit.setDevicePixelRatio(ratio);
        unlit.fill(Qt::white);
        QPainter painter(&unlit);
        painter.setTransform(Placement());
        PaintUnlit(painter, layout);
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), unlit);
    if (shown) {
        painter.setTransform(Placement());
        PaintLitOver(painter, layout, *shown);
    }
}
