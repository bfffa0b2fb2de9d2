// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "whole_file.h"

#include "system_errors.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cerrno>

// Unbuffered, every write reaches the system at once and a failure marks the
// file, so that commit() drops it; a write the system cut short is followed
// by another, which then fails with the reason. (Buffered, a failure in
// commit's own flush went unseen and a cut file was kept.)
bool WriteWholeFile(QSaveFile& file, const QByteArray& bytes) {
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            return false; // never committed: the file stays as it was
        }
        done += written;
    }
    return file.commit();
}

// QSaveFile writes beside the file and renames, so a failure leaves the old
// file as it was. Its message is the system's, worded by Qt as the C library
// words it: the one table gives its reason in Russian.
QString WholeFileFailure(const QSaveFile& file) {
    const QString said = file.errorString();
    for (const SystemError& error : SystemErrors()) {
        if (said == qt_error_string(error.Code)) {
            return QString::fromStdString(SystemErrorReason(error.Code, FileUse::Write));
        }
    }
    // Where Qt gives the system's message in other words (Windows's own), or
    // QSaveFile its own: what the file and its folder show.
    const QFileInfo existing(file.fileName());
    if (!QFileInfo(existing.absolutePath()).isDir()) {
        return QString::fromStdString(SystemErrorReason(ENOENT, FileUse::Write));
    }
    if (file.error() == QFileDevice::PermissionsError ||
        (existing.exists() && !existing.isWritable())) {
        return QString::fromStdString(SystemErrorReason(EACCES, FileUse::Write));
    }
    if (file.error() == QFileDevice::ResourceError) {
        return QString::fromStdString(SystemErrorReason(ENOSPC, FileUse::Write));
    }
    return QStringLiteral("файл не удалось записать");
}
