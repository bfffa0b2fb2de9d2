// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The diagram as a picture for a slide: the protocol's name and what the step
// did above it, the rule and the history's sentence below, its text as the
// layout measured it whether drawn as PNG or as SVG.
#pragma once

#include "diagram_layout.h"
#include "step_light.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

class QIODevice;
class QPainter;

// The PNG's pixels to one of the picture's units: a slide's sharpness.
inline constexpr double PictureScale = 2;

struct PictureTexts {
    QString Title;     // «Диаграмма состояний MOESI»
    QString Heading;   // the step's words
    QStringList Notes; // the rule and the history; an empty one is left out
};

class DiagramPicture {
  public:
    // With `step` not empty, the step alone within that part of the layout,
    // scaled to the picture's width.
    DiagramPicture(const DiagramLayout& layout, PictureTexts texts, const QRectF& step = {});

    QSizeF Size() const;
    void Paint(QPainter& painter, const StepLight* light) const;
    // At PictureScale.
    QImage Image(const StepLight* light) const;
#ifdef MESI_DIAGRAM_SVG
    // The SVG's text in pixels, at the size the layout measured it.
    void WriteSvg(QIODevice& device, const StepLight* light, const QString& description) const;
#endif

  private:
    double TextHeight(const QFont& font, const QString& text) const;
    double DiagramHeight() const;

    const DiagramLayout& layout;
    QRectF step;
    PictureTexts texts;
    QFont font;
    QFont boldFont;
    double titleHeight = 0;
    double headingHeight = 0;
    double notesHeight = 0;
};
