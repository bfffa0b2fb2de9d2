// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The diagram on the screen: its layout painted to fit the widget, its
// proportions kept, with the step on show lit; wide, or tall in a narrow room. The unlit diagram,
// the same for every step, is kept painted at the widget's size: a step paints only what it lights
// over it.
#pragma once

#include "diagram_layout.h"
#include "step_light.h"

#include <QImage>
#include <QWidget>

#include <optional>

// The smallest scale the whole diagram may shrink to on a screen too small
// for it to read (ReadableScale), so that the window stays whole on it.
inline constexpr double SmallestScale = 0.4;

class DiagramView : public QWidget {
    Q_OBJECT

  public:
    DiagramView(std::uint8_t protocol, QWidget* parent);

    // The step on show, or none.
    void Show(const StepLight* light);
    // Another protocol's diagram, in the shape on show; no step lit.
    void SetProtocol(std::uint8_t wanted);
    const StepLight* Shown() const { return shown ? &*shown : nullptr; }
    const DiagramLayout& Layout() const { return Of(shape); }

    // Which arrows it draws; each view laid out once.
    void SetArrows(ArrowView wanted);
    ArrowView Arrows() const { return view; }
    // The step alone, large: its ways, labels, states and markers scaled to
    // the room; the whole diagram while no step is on show.
    void SetStepAlone(bool wanted);
    bool StepAlone() const { return stepAlone; }
    // The layout drawn: the step alone takes whichever plan's shape draws its
    // part the larger in the room (a step from «нет строки» up to M is tall
    // in one plan, wide in the other); else the shape on show.
    const DiagramLayout& Drawn() const;

    // The plan's shape: wide, or tall for a narrow room; each laid out once.
    void SetShape(PlanShape wanted);
    PlanShape Shape() const { return shape; }
    QSize SizeFor(PlanShape wanted) const { return Of(wanted).Size.toSize(); }
    // The smallest scale at which the labels are as large as the window's own
    // text, which the window's place keeps the whole diagram to.
    double ReadableScale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Where the picture, or the part of it `shown`, stands in the widget: its
    // scale and its top-left corner.
    QTransform Placement(const QRectF& part) const;

    const DiagramLayout& Of(PlanShape wanted) const;

    std::uint8_t protocol;
    QFont font;
    PlanShape shape = PlanShape::Wide;
    ArrowView view = ArrowView::Both;
    bool stepAlone = false;
    std::optional<StepLight> shown;
    QImage unlit; // at the widget's size and pixel ratio; remade when either changes
};
