// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "diagram_view.h"

#include "diagram_painter.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Draws a protocol's state diagram scaled to the widget, with a step's arrows lit over it, or the
// step alone. The layout follows from protocol, font, shape and arrow view, and is shared by all
// views through KeptLayout. The unlit diagram is kept as an image, so a new step repaints only the
// lit part over it; a setter that changes the whole diagram must drop that image, and one that
// changes the size wanted must call updateGeometry. The parent must not be null, as its font is
// read here.
DiagramView::DiagramView(std::uint8_t protocol, QWidget* parent)
    : QWidget(parent), protocol(protocol), font(parent->font()) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::NoFocus);
}

namespace {

struct Kept {
    std::uint8_t Protocol;
    QString Font;
    PlanShape Shape;
    ArrowView View;
    DiagramLayout Layout;
};

// Let go with the application, whose fonts the layouts hold.
std::vector<std::unique_ptr<Kept>> kept;

// Laying a diagram out takes tens of milliseconds, a page's many more: each
// layout is made once for the program, whatever windows show it.
const DiagramLayout& KeptLayout(std::uint8_t protocol, const QFont& font, PlanShape shape,
                                ArrowView view) {
    // Registered with the first layout only; the list is not emptied again before the application
    // ends.
    if (kept.empty()) {
        qAddPostRoutine([] { kept.clear(); });
    }
    const QString key = font.key();
    // Whatever LayOutDiagram depends on must be compared here, or a view gets a layout made for
    // something else.
    for (const auto& layout : kept) {
        if (layout->Protocol == protocol && layout->Shape == shape && layout->View == view &&
            layout->Font == key) {
            return layout->Layout;
        }
    }
    // Held by pointer so that references already handed out survive the vector's growth: Drawn
    // holds one while asking for another.
    kept.push_back(std::make_unique<Kept>(
        Kept{protocol, key, shape, view, LayOutDiagram(protocol, font, shape, view)}));
    return kept.back()->Layout;
}

} // namespace

const DiagramLayout& DiagramView::Of(PlanShape wanted) const {
    return KeptLayout(protocol, font, wanted, view);
}

void DiagramView::SetArrows(ArrowView wanted) {
    if (wanted != view) {
        view = wanted;
        // paintEvent compares only the image's size and pixel ratio, so without this the old
        // arrows would stay.
        unlit = QImage();
        update();
    }
}

// The window's Place calls this over and over while it tries rooms and asks for sizes right after;
// update() only schedules a paint, so the shapes tried are not each drawn.
void DiagramView::SetShape(PlanShape wanted) {
    if (wanted != shape) {
        shape = wanted;
        unlit = QImage();
        updateGeometry();
        update();
    }
}

void DiagramView::SetProtocol(std::uint8_t wanted) {
    // Done even for the same protocol: the timeline starts afresh, and its old step must not stay
    // lit.
    shown.reset();
    if (wanted != protocol) {
        protocol = wanted;
        unlit = QImage();
        updateGeometry();
    }
    update();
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

// The scale at which labels come out as large as the window's text: 13-pixel text and 26-pixel
// labels give 0.5. QFontInfo gives pixels even for a font set in points, where QFont's own
// pixelSize() is -1.
double DiagramView::ReadableScale() const {
    const double label = QFontInfo(Layout().LabelFont).pixelSize();
    return label > 0 ? QFontInfo(font).pixelSize() / label : 1.0;
}

// The step alone reads at any size: an eighth of the whole is room enough
// (it draws two or three states, scaled to the room).
QSize DiagramView::minimumSizeHint() const {
    return (Layout().Size * (stepAlone ? SmallestScale / 3 : SmallestScale)).toSize();
}

// The step alone fits any shape of room: it asks only for its least height.
int DiagramView::heightForWidth(int width) const {
    if (stepAlone) {
        return minimumSizeHint().height();
    }
    return static_cast<int>(std::lround(width * Layout().Size.height() / Layout().Size.width()));
}

// Fits the part into the widget, centred, keeping its proportions. The calls act on a point in
// reverse order: corner to the origin, scale, then centring. A 200 by 100 part at (50, 30) in a
// 400 by 400 widget is scaled by 2, and its corner lands at (0, 100).
QTransform DiagramView::Placement(const QRectF& part) const {
    const double scale = std::min(width() / part.width(), height() / part.height());
    QTransform placement;
    placement.translate((width() - part.width() * scale) / 2,
                        (height() - part.height() * scale) / 2);
    placement.scale(scale, scale);
    placement.translate(-part.left(), -part.top());
    return placement;
}

const DiagramLayout& DiagramView::Drawn() const {
    if (!stepAlone || !shown || width() <= 0 || height() <= 0) {
        return Layout();
    }
    const auto scale = [&](const DiagramLayout& layout) {
        const QRectF part = StepBounds(layout, *shown);
        return std::min(width() / part.width(), height() / part.height());
    };
    const DiagramLayout& other = Of(shape == PlanShape::Wide ? PlanShape::Tall : PlanShape::Wide);
    // The other shape must win by over 5 %, so near ties keep the shape set: 1.04 against 1 stays,
    // 1.06 switches.
    return scale(other) > scale(Layout()) * 1.05 ? other : Layout();
}

void DiagramView::SetStepAlone(bool wanted) {
    if (wanted != stepAlone) {
        stepAlone = wanted;
        // Both the least size and heightForWidth depend on this. The unlit image stays, as it
        // holds the whole diagram either way.
        updateGeometry();
        update();
    }
}

void DiagramView::paintEvent(QPaintEvent*) {
    if (stepAlone && shown) {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const DiagramLayout& drawn = Drawn();
        painter.setTransform(Placement(StepBounds(drawn, *shown)));
        PaintStepAlone(painter, drawn, *shown);
        return;
    }
    const QRectF whole(QPointF(0, 0), Layout().Size);
    const double ratio = devicePixelRatioF();
    // In device pixels, to stay sharp on a scaled screen: 300 by 200 at a ratio of 1.5 makes 450
    // by 300. With the ratio set on the image, painting on it still goes in the widget's units.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (unlit.size() != pixels || unlit.devicePixelRatio() != ratio) {
        unlit = QImage(pixels, QImage::Format_RGB32);
        unlit.setDevicePixelRatio(ratio);
        unlit.fill(Qt::white);
        QPainter painter(&unlit);
        painter.setTransform(Placement(whole));
        PaintUnlit(painter, Layout());
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), unlit);
    if (shown) {
        // Set only after the image is drawn, which is already scaled; the same placement puts the
        // lit arrows exactly over the unlit ones.
        painter.setTransform(Placement(whole));
        PaintLitOver(painter, Layout(), *shown);
    }
}
