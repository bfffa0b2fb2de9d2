// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// «Сохранить…»: the lesson with the student's answers, for a teacher's batch
// run. On the desktop it goes to a file the student names, and replacing a file
// is asked first; in a browser the page hands it to the browser's download.
// A file that cannot be written says why, and the answers stay in the window.
#include "exercise_window.h"

#include "system_errors.h"

#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>

#include <cerrno>

namespace {

// A variant's answers are named by the student first, so a class's files sort by student.
QString SuggestedName(const Exercise& exercise, const AnswerMarks& marks) {
    const QByteArray date = QDate::currentDate().toString(Qt::ISODate).toUtf8();
    const std::string title = marks.Variant ? marks.Id + " — " + exercise.Title : exercise.Title;
    return QString::fromStdString(
        AnswersFileName(title, std::string_view(date.constData(), date.size())));
}

// QSaveFile writes beside the file and renames, so a failure leaves the old
// file as it was. Its message is the system's, worded by Qt as the C library
// words it: the one table gives its reason in Russian.
QString ReasonOf(const QSaveFile& file) {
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

// Unbuffered, every write reaches the system at once and a failure marks the
// file, so that commit() drops it; a write the system cut short is followed
// by another, which then fails with the reason. (Buffered, a failure in
// commit's own flush went unseen and a cut file was kept.)
bool WriteAll(QSaveFile& file, const QByteArray& bytes) {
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

} // namespace

QByteArray ExerciseWindow::AnswersBytes() const {
    const std::string answers = AnswersLesson(exercise);
    return QByteArray::fromStdString(marks.Variant ? MarkAnswers(answers, marks) : answers);
}

void ExerciseWindow::SaveClick() {
    if (marks.Variant && (marks.Student.empty() || marks.Id.empty()) && !AskStudent()) {
        return;
    }
#ifdef Q_OS_WASM
    QFileDialog::saveFileContent(AnswersBytes(), SuggestedName(exercise, marks));
    SetUnsaved(false);
    SaveStatusLabel->setText(QStringLiteral("Ответы переданы браузеру для сохранения."));
    AnnounceExercise(SaveStatusLabel->text());
#else
    // The replacing is asked here, in the same words on every platform.
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Сохранить ответы"), SuggestedName(exercise, marks),
        QStringLiteral("Уроки (*.mesi);;Все файлы (*)"), nullptr,
        QFileDialog::DontConfirmOverwrite);
    if (!path.isEmpty()) {
        SaveTo(path);
    }
#endif
}

bool ExerciseWindow::SaveTo(const QString& path) {
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Сохранить ответы"),
            QStringLiteral("Файл %1 уже есть. Заменить его?").arg(info.fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) {
            SaveStatusLabel->setText(
                QStringLiteral("Не сохранено: файл %1 оставлен как был.").arg(info.fileName()));
            AnnounceExercise(SaveStatusLabel->text());
            return false;
        }
    }
    QSaveFile file(path);
    bool written = false;
    if (info.isDir()) {
        SaveStatusLabel->setText(QStringLiteral("Не удалось сохранить в %1: это папка.").arg(path));
    } else if (!WriteAll(file, AnswersBytes())) {
        SaveStatusLabel->setText(
            QStringLiteral("Не удалось сохранить в %1: %2. Ответы остались в окне.")
                .arg(path, ReasonOf(file)));
    } else {
        written = true;
        SetUnsaved(false);
        SaveStatusLabel->setText(QStringLiteral("Ответы сохранены в %1.").arg(path));
    }
    AnnounceExercise(SaveStatusLabel->text());
    return written;
}
