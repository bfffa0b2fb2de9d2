// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "diagram_picture.h"

#include "diagram_painter.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#ifdef MESI_DIAGRAM_SVG
#include <QSvgGenerator>
#endif

namespace {

// Sets a diagram between its title and heading above and its notes below, and gives the result as
// an image or an SVG. The constructor measures the texts, Size adds the heights up, and Paint
// walks down the same stack, so a change to the spacing in one must be made in the others. Image
// and WriteSvg both size their surface by Size and draw through Paint.
constexpr int Gap = 8;
constexpr double NoteGap = 2;

} // namespace

// Keeps a reference to the layout, which must outlive the picture. The parameter `texts` has been
// moved from, so the body reads the member through `this`.
DiagramPicture::DiagramPicture(const DiagramLayout& layout, PictureTexts texts, const QRectF& step)
    : layout(layout), step(step), texts(std::move(texts)), font(layout.LabelFont),
      boldFont(layout.LabelFont) {
    boldFont.setBold(true);
    titleHeight = TextHeight(boldFont, this->texts.Title);
    headingHeight = TextHeight(boldFont, this->texts.Heading);
    for (const QString& note : this->texts.Notes) {
        // An empty note adds neither height nor gap, matching the notes that Paint skips.
        notesHeight += note.isEmpty() ? 0 : TextHeight(font, note) + NoteGap;
    }
}

// Wraps at the width Paint draws in, 784 for a layout 800 wide; another width would break the
// lines elsewhere and make the height wrong.
double DiagramPicture::TextHeight(const QFont& with, const QString& text) const {
    if (text.isEmpty()) {
        return 0;
    }
    return QFontMetricsF(with)
        .boundingRect(QRectF(0, 0, layout.Size.width() - 2 * Gap, 1000), Qt::TextWordWrap, text)
        .height();
}

// A step is stretched to the layout's width and keeps its proportions: 400 by 300 in a layout 800
// wide becomes 600 high. Testing for an empty step first also avoids dividing by zero.
double DiagramPicture::DiagramHeight() const {
    return step.isEmpty() ? layout.Size.height()
                          : step.height() * layout.Size.width() / step.width();
}

QSizeF DiagramPicture::Size() const {
    return {layout.Size.width(),
            Gap + titleHeight + headingHeight + DiagramHeight() + notesHeight + Gap};
}

void DiagramPicture::Paint(QPainter& painter, const StepLight* light) const {
    painter.fillRect(QRectF(QPointF(0, 0), Size()), Qt::white);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double width = layout.Size.width() - 2 * Gap;
    painter.setPen(Qt::black);
    painter.setFont(boldFont);
    painter.drawText(QRectF(Gap, Gap, width, titleHeight), Qt::TextWordWrap, texts.Title);
    painter.drawText(QRectF(Gap, Gap + titleHeight, width, headingHeight), Qt::TextWordWrap,
                     texts.Heading);
    const double top = Gap + titleHeight + headingHeight;
    painter.save();
    painter.translate(0, top);
    if (!step.isEmpty() && light != nullptr) {
        const double scale = layout.Size.width() / step.width();
        painter.scale(scale, scale);
        // Set after the scale, so it applies in the layout's units: with a step at (100, 50) and
        // scale 2, that corner lands at the left edge just under the heading, and (500, 350) lands
        // at (800, 600).
        painter.translate(-step.topLeft());
        PaintStepAlone(painter, layout, *light);
    } else {
        PaintDiagram(painter, layout, light);
    }
    painter.restore();
    painter.setPen(Qt::black);
    painter.setFont(font);
    double y = top + DiagramHeight();
    for (const QString& note : texts.Notes) {
        if (note.isEmpty()) {
            continue;
        }
        const double height = TextHeight(font, note);
        painter.drawText(QRectF(Gap, y, width, height), Qt::TextWordWrap, note);
        y += height + NoteGap;
    }
}

QImage DiagramPicture::Image(const StepLight* light) const {
    const QSizeF size = Size() * PictureScale;
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    // With the ratio set before the painter starts, Paint keeps working in the picture's units
    // while each covers 2 by 2 pixels.
    image.setDevicePixelRatio(PictureScale);
    image.fill(Qt::white);
    QPainter painter(&image);
    Paint(painter, light);
    return image;
}

#ifdef MESI_DIAGRAM_SVG
void DiagramPicture::WriteSvg(QIODevice& device, const StepLight* light,
                              const QString& description) const {
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    // The generator writes a font's point size as pixels at its resolution:
    // at the one the layout measured with, the text comes out at the size
    // it was laid out for, not three quarters of it as at 72 dpi.
    const QScreen* screen = QGuiApplication::primaryScreen();
    svg.setResolution(screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96);
    // The size is rounded to whole units, while the view box keeps the exact one, so the drawing
    // is fitted and not cut.
    svg.setSize(Size().toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), Size()));
    svg.setTitle(texts.Title);
    svg.setDescription(description);
    // Declared after the generator, so it is destroyed first and finishes the drawing while the
    // generator still exists.
    QPainter painter(&svg);
    Paint(painter, light);
}
#endif
