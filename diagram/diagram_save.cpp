// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// «Сохранить рисунок…»: the diagram as it stands, for a slide
// (diagram_picture.h), as PNG at twice the window's size, or as SVG where the
// build has Qt SVG (the Debian builds).
// The file is written whole or not at all (QSaveFile); a browser downloads it.
#include "diagram_window.h"

#include "diagram_view.h"
#include "status_line.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

bool WantsSvg(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool DiagramWindow::SavePicture(const QString& path) {
    const DiagramPicture picture = Picture();
    QString error;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
    } else if (WantsSvg(path)) {
#ifdef MESI_DIAGRAM_SVG
        picture.WriteSvg(file, View->Shown(), TextAlternative());
#else
        error = QStringLiteral("эта сборка сохраняет только PNG");
#endif
    } else {
        QImageWriter writer(&file, "png");
        if (!writer.write(picture.Image(View->Shown()))) {
            error = writer.errorString();
        }
    }
    if (error.isEmpty() && !file.commit()) {
        error = file.errorString();
    }
    SaveStatusLabel->SetMessage(
        error.isEmpty() ? QStringLiteral("Рисунок сохранён: %1").arg(QDir::toNativeSeparators(path))
                        : QStringLiteral("%1: рисунок не сохранён: %2")
                              .arg(QDir::toNativeSeparators(path), error));
    return error.isEmpty();
}

void DiagramWindow::SaveClick() {
    const QString name =
        current == 0 ? QStringLiteral("mesi-diagram") : QStringLiteral("mesi-step-%1").arg(current);
#ifdef Q_OS_WASM
    // A page cannot write a file: the browser downloads the PNG.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Picture().Image(View->Shown()).save(&buffer, "png");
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
    if (path.isEmpty()) {
        return;
    }
    if (QFileInfo(path).suffix().isEmpty()) {
        path +=
            chosen.contains(QLatin1String("svg")) ? QStringLiteral(".svg") : QStringLiteral(".png");
    }
    SavePicture(path);
#endif
}
