// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The diagram on the screen: its layout painted to fit the widget, its
// proportions kept, with the step on show lit. The unlit diagram, the same for
// every step, is kept painted at the widget's size: a step paints only what
// it lights over it.
#pragma once

#include "diagram_layout.h"
#include "step_light.h"

#include <QImage>
#include <QWidget>

#include <optional>

class DiagramView : public QWidget {
    Q_OBJECT

  public:
    DiagramView(std::uint8_t protocol, QWidget* parent);

    // The step on show, or none.
    void Show(const StepLight* light);
    const StepLight* Shown() const { return shown ? &*shown : nullptr; }
    const DiagramLayout& Layout() const { return layout; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Where the picture stands in the widget: its scale and its top-left corner.
    QTransform Placement() const;

    DiagramLayout layout;
    std::optional<StepLight> shown;
    QImage unlit; // at the widget's size and pixel ratio; remade when either changes
};
