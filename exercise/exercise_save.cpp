// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// «Сохранить…»: the lesson with the student's answers, for a teacher's batch
// run. On the desktop it goes to a file the student names, and replacing a file
// is asked first; in a browser the page hands it to the browser's download.
// A file that cannot be written says why, and the answers stay in the window.
#include "exercise_window.h"

#include "whole_file.h"

#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>

namespace {

// A variant's answers are named by the student first, so a class's files sort by student.
QString SuggestedName(const Exercise& exercise, const AnswerMarks& marks) {
    const QByteArray date = QDate::currentDate().toString(Qt::ISODate).toUtf8();
    const std::string title = marks.Variant ? marks.Id + " — " + exercise.Title : exercise.Title;
    return QString::fromStdString(
        AnswersFileName(title, std::string_view(date.constData(), date.size())));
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
    } else if (!WriteWholeFile(file, AnswersBytes())) {
        SaveStatusLabel->setText(
            QStringLiteral("Не удалось сохранить в %1: %2. Ответы остались в окне.")
                .arg(path, WholeFileFailure(file)));
    } else {
        written = true;
        SetUnsaved(false);
        SaveStatusLabel->setText(QStringLiteral("Ответы сохранены в %1.").arg(path));
    }
    AnnounceExercise(SaveStatusLabel->text());
    return written;
}
