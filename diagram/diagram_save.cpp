// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// «Сохранить рисунок…»: the diagram as it stands, for a slide: what the step
// did above it, the rule and the history's sentence below, as PNG at twice the
// window's size, or as SVG where the build has Qt SVG (the Debian builds).
// The file is written whole or not at all (QSaveFile); a browser downloads it.
#include "diagram_window.h"

#include "diagram_painter.h"
#include "diagram_view.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef MESI_DIAGRAM_SVG
#include <QSvgGenerator>
#endif

namespace {

// Composes the picture to save and writes it out. Picture takes the texts from the window's labels
// and measures them first, so that its size is known before an image or an SVG is made, then
// paints them around the diagram in the same order. SavePicture writes it to a path and reports
// the result in the window; SaveClick chooses the name and path and passes them on, or in a
// browser build hands the PNG bytes to the page instead.
constexpr double PictureScale = 2;
constexpr int Gap = 8;

// The picture: the step's words, the diagram, the rule and the history.
class Picture {
  public:
    // Keeps a reference to the layout, which must outlive the picture, but copies the texts. The
    // heights are measured at the width Paint wraps to, the layout's less a Gap on each side, so a
    // change to one needs the same change to the other. The 1000 is only room to wrap in:
    // boundingRect gives the height the text takes.
    Picture(const DiagramWindow& window, const DiagramLayout& layout)
        : layout(layout), heading(window.StepLabel->text()),
          notes({window.ReasonLabel->text(), window.HistoryLabel->text()}), font(layout.LabelFont) {
        boldFont = font;
        boldFont.setBold(true);
        const QFontMetricsF metrics(font);
        const double width = layout.Size.width() - 2 * Gap;
        headingHeight = QFontMetricsF(boldFont)
                            .boundingRect(QRectF(0, 0, width, 1000), Qt::TextWordWrap, heading)
                            .height();
        notesHeight = 0;
        // An empty note takes no height, and Paint skips it too; a note that is drawn adds 2 below
        // it, as y does there.
        for (const QString& note : notes) {
            notesHeight += note.isEmpty() ? 0
                                          : metrics.boundingRect(QRectF(0, 0, width, 1000),
                                                                 Qt::TextWordWrap, note)
                                                    .height() +
                                                2;
        }
    }

    QSizeF Size() const {
        return {layout.Size.width(),
                Gap + headingHeight + layout.Size.height() + notesHeight + Gap};
    }

    // Works in the layout's own units; the scale comes from the device, so the same code serves
    // PNG and SVG.
    void Paint(QPainter& painter, const StepLight* light) const {
        painter.fillRect(QRectF(QPointF(0, 0), Size()), Qt::white);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const double width = layout.Size.width() - 2 * Gap;
        painter.setPen(Qt::black);
        painter.setFont(boldFont);
        painter.drawText(QRectF(Gap, Gap, width, headingHeight), Qt::TextWordWrap, heading);
        // The diagram paints from its own origin, so the shift below the heading must be undone
        // before the notes, whose y counts from the picture's top.
        painter.save();
        painter.translate(0, Gap + headingHeight);
        PaintDiagram(painter, layout, light);
        painter.restore();
        painter.setPen(Qt::black);
        painter.setFont(font);
        double y = Gap + headingHeight + layout.Size.height();
        for (const QString& note : notes) {
            if (note.isEmpty()) {
                continue;
            }
            const QRectF box =
                painter.boundingRect(QRectF(Gap, y, width, 1000), Qt::TextWordWrap, note);
            painter.drawText(box, Qt::TextWordWrap, note);
            y += box.height() + 2;
        }
    }

  private:
    const DiagramLayout& layout;
    QString heading;
    QStringList notes;
    QFont font;
    QFont boldFont;
    double headingHeight = 0;
    double notesHeight = 0;
};

// A picture of 800 by 600 gives an image of 1600 by 1200 pixels. With the device pixel ratio set
// before the painter starts, Paint still draws in 800 by 600 and comes out at twice the detail.
QImage PictureImage(const Picture& picture, const StepLight* light) {
    const QSizeF size = picture.Size() * PictureScale;
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(PictureScale);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.Paint(painter, light);
    return image;
}

// Goes by what follows the last dot, in either case: "a.b.SVG" counts as SVG.
bool WantsSvg(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
}

} // namespace

// An empty error stands for success throughout: each stage that fails fills it, and the text goes
// to the label.
bool DiagramWindow::SavePicture(const QString& path) {
    const Picture picture(*this, View->Layout());
    QString error;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
    } else if (WantsSvg(path)) {
#ifdef MESI_DIAGRAM_SVG
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        // The size is rounded to whole units, while the view box keeps the exact one that Paint
        // draws in.
        svg.setSize(picture.Size().toSize());
        svg.setViewBox(QRectF(QPointF(0, 0), picture.Size()));
        svg.setTitle(windowTitle());
        svg.setDescription(TextAlternative());
        QPainter painter(&svg);
        picture.Paint(painter, View->Shown());
        // The generator completes its document when painting ends, which has to come before the
        // commit.
        painter.end();
#else
        error = QStringLiteral("эта сборка сохраняет только PNG");
#endif
    } else {
        // The format is named here, so a path ending in anything but svg, "step.jpg" included,
        // gets PNG data.
        QImageWriter writer(&file, "png");
        if (!writer.write(PictureImage(picture, View->Shown()))) {
            error = writer.errorString();
        }
    }
    // Commit runs only when nothing has failed. Without it QSaveFile drops what was written, and a
    // file already at the path stays as it was.
    if (error.isEmpty() && !file.commit()) {
        error = file.errorString();
    }
    // Both values go into one arg call, so a "%2" inside the path is not taken for the place of
    // the error.
    SaveStatusLabel->setText(
        error.isEmpty() ? QStringLiteral("Рисунок сохранён: %1").arg(QDir::toNativeSeparators(path))
                        : QStringLiteral("%1: рисунок не сохранён: %2")
                              .arg(QDir::toNativeSeparators(path), error));
    SaveStatusLabel->show();
    return error.isEmpty();
}

// The suggested name carries the number of the step on show: step 3 gives "mesi-step-3".
void DiagramWindow::SaveClick() {
    const QString name =
        current == 0 ? QStringLiteral("mesi-diagram") : QStringLiteral("mesi-step-%1").arg(current);
#ifdef Q_OS_WASM
    // A page cannot write a file: the browser downloads the PNG.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PictureImage(Picture(*this, View->Layout()), View->Shown()).save(&buffer, "png");
    QFileDialog::saveFileContent(bytes, name + QStringLiteral(".png"));
#else
    QString filters = QStringLiteral("Рисунок PNG (*.png)");
#ifdef MESI_DIAGRAM_SVG
    filters += QStringLiteral(";;Рисунок SVG (*.svg)");
#endif
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QString chosen;
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Сохранить рисунок"),
        QDir(folder).filePath(name + QStringLiteral(".png")), filters, &chosen);
    // An empty path means the dialog was cancelled; the status label keeps its last words.
    if (path.isEmpty()) {
        return;
    }
    // A name typed without an ending takes it from the filter chosen in the dialog, since
    // SavePicture picks the format by the ending alone.
    if (QFileInfo(path).suffix().isEmpty()) {
        path +=
            chosen.contains(QLatin1String("svg")) ? QStringLiteral(".svg") : QStringLiteral(".png");
    }
    SavePicture(path);
#endif
}
