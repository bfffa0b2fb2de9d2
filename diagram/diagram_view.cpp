// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "diagram_view.h"

#include "diagram_painter.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

DiagramView::DiagramView(std::uint8_t protocol, QWidget* parent)
    : QWidget(parent), protocol(protocol), font(parent->font()) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::NoFocus);
}

const DiagramLayout& DiagramView::Of(PlanShape wanted) const {
    std::optional<DiagramLayout>& layout = layouts[wanted == PlanShape::Tall ? 1 : 0];
    if (!layout) {
        layout = LayOutDiagram(protocol, font, wanted);
    }
    return *layout;
}

void DiagramView::SetShape(PlanShape wanted) {
    if (wanted != shape) {
        shape = wanted;
        unlit = QImage();
        updateGeometry();
        update();
    }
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
    return Layout().Size.toSize();
}

QSize DiagramView::minimumSizeHint() const {
    return (Layout().Size * SmallestScale).toSize();
}

int DiagramView::heightForWidth(int width) const {
    return static_cast<int>(std::lround(width * Layout().Size.height() / Layout().Size.width()));
}

QTransform DiagramView::Placement() const {
    const double scale =
        std::min(width() / Layout().Size.width(), height() / Layout().Size.height());
    QTransform placement;
    placement.translate((width() - Layout().Size.width() * scale) / 2,
                        (height() - Layout().Size.height() * scale) / 2);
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
        PaintUnlit(painter, Layout());
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), unlit);
    if (shown) {
        painter.setTransform(Placement());
        PaintLitOver(painter, Layout(), *shown);
    }
}
