// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// «Сохранить рисунок…»: the diagram as it stands, for a slide
// (diagram_picture.h), as PNG at twice the window's size, or as SVG where the
// build has Qt SVG (the Debian builds). The format goes by the name's ending;
// the file is written whole or not at all, and replacing one is asked first;
// a browser downloads the PNG.
#include "diagram_window.h"

#include "diagram_view.h"
#include "status_line.h"

#include "whole_file.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdint>

namespace {

QByteArray PngBytes(const DiagramPicture& picture, const StepLight* light) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(picture.Image(light));
    return bytes;
}

enum class PictureFormat : std::uint8_t { Unknown, Png, Svg };

// The format the name's ending asks for, in any case: "step.SVG" is SVG.
PictureFormat FormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
        return PictureFormat::Png;
    }
    if (suffix.compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        return PictureFormat::Svg;
    }
    return PictureFormat::Unknown;
}

// Why a name's ending is refused; empty where the build writes its format.
QString FormatFault(const QString& path) {
    switch (FormatOf(path)) {
    case PictureFormat::Png:
        return {};
    case PictureFormat::Svg:
#ifdef MESI_DIAGRAM_SVG
        return {};
#else
        return QStringLiteral("эта сборка сохраняет только PNG");
#endif
    case PictureFormat::Unknown:
        break;
    }
#ifdef MESI_DIAGRAM_SVG
    const QString formats = QStringLiteral("PNG (.png) или SVG (.svg)");
#else
    const QString formats = QStringLiteral("PNG (.png)");
#endif
    const QString suffix = QFileInfo(path).suffix();
    return (suffix.isEmpty() ? QStringLiteral("у имени нет расширения")
                             : QStringLiteral("формат «%1» не поддерживается").arg(suffix)) +
           QStringLiteral(": рисунок сохраняется как ") + formats;
}

// The name as the dialog gave it, with the ending of the format chosen there
// where it has none ("y." is taken as "y"): decided before the file is looked
// for, so that replacing one is asked about the very name written.
QString PictureName(const QString& typed, const QString& filter) {
    QString path = typed;
    while (path.endsWith(QLatin1Char('.')) && !QFileInfo(path).baseName().isEmpty()) {
        path.chop(1);
    }
    if (QFileInfo(path).suffix().isEmpty()) {
        path +=
            filter.contains(QLatin1String("svg")) ? QStringLiteral(".svg") : QStringLiteral(".png");
    }
    return path;
}

} // namespace

bool DiagramWindow::SavePicture(const QString& path) {
    const DiagramPicture picture = Picture();
    QString error = FormatFault(path);
    QByteArray bytes;
    if (error.isEmpty() && FormatOf(path) == PictureFormat::Svg) {
#ifdef MESI_DIAGRAM_SVG
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.WriteSvg(buffer, View->Shown(), TextAlternative());
#endif
    } else if (error.isEmpty()) {
        bytes = PngBytes(picture, View->Shown());
    }
    // Made whole in memory first, then written unbuffered: a disk that fills
    // up is seen at the write, and the file of that name stays as it was.
    QSaveFile file(path);
    if (error.isEmpty() && !WriteWholeFile(file, bytes)) {
        error = WholeFileFailure(file);
    }
    SaveStatusLabel->SetMessage(
        error.isEmpty() ? QStringLiteral("Рисунок сохранён: %1").arg(QDir::toNativeSeparators(path))
                        : QStringLiteral("%1: рисунок не сохранён: %2")
                              .arg(QDir::toNativeSeparators(path), error));
    return error.isEmpty();
}

bool DiagramWindow::SavePictureAs(const QString& typed, const QString& filter) {
    const QString path = PictureName(typed, filter);
    const QFileInfo info(path);
    // The replacing is asked here, in the same words on every platform, and
    // only of a name the picture may take.
    if (FormatFault(path).isEmpty() && info.exists() && !info.isDir()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Сохранить рисунок"),
            QStringLiteral("Файл %1 уже есть. Заменить его?").arg(info.fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            SaveStatusLabel->SetMessage(
                QStringLiteral("Рисунок не сохранён: файл %1 оставлен как был.")
                    .arg(info.fileName()));
            return false;
        }
    }
    return SavePicture(path);
}

void DiagramWindow::SaveClick() {
    const QString name =
        current == 0 ? QStringLiteral("mesi-diagram") : QStringLiteral("mesi-step-%1").arg(current);
#ifdef Q_OS_WASM
    // A page cannot write a file: the browser downloads the PNG.
    QFileDialog::saveFileContent(PngBytes(Picture(), View->Shown()), name + QStringLiteral(".png"));
#else
    QString filters = QStringLiteral("Рисунок PNG (*.png)");
#ifdef MESI_DIAGRAM_SVG
    filters += QStringLiteral(";;Рисунок SVG (*.svg)");
#endif
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    QString chosen;
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить рисунок"),
                                     QDir(folder).filePath(name + QStringLiteral(".png")), filters,
                                     &chosen, QFileDialog::DontConfirmOverwrite);
    if (!path.isEmpty()) {
        SavePictureAs(path, chosen);
    }
#endif
}
