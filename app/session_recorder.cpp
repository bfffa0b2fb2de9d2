// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session_recorder.h"

#include "form1.h"

#include "lesson_writer.h"
#include "step_effect.h"

#include <QDateTime>
#include <QFileInfo>

SessionRecorder::SessionRecorder(const QString& path) : file(path) {}

std::unique_ptr<SessionRecorder> SessionRecorder::Create(const QString& path, QString& error) {
    std::unique_ptr<SessionRecorder> recorder(new SessionRecorder(path));
    if (QFileInfo::exists(path)) {
        error = path + QStringLiteral(": файл уже есть; запись не начата, чтобы не затереть его");
        return nullptr;
    }
    // NewOnly: a file that appears in between is not overwritten either.
    if (!recorder->file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        error = path + QStringLiteral(": не удаётся создать файл: ") + recorder->file.errorString();
        return nullptr;
    }
    recorder->WriteLine("# mesi-simulator --record, " +
                        QDateTime::currentDateTime().toString(Qt::ISODate).toStdString());
    return recorder;
}

void SessionRecorder::Attach(TForm1& form) {
    connect(&form, &TForm1::StepTaken, this, &SessionRecorder::Record);
}

void SessionRecorder::Record(const LessonStep& step) {
    WriteLine(FormatLessonStep(step) + '\n' + FormatCachesExpect(ObserveCaches()));
}

void SessionRecorder::WriteLine(const std::string& lines) {
    // Written through at once, the step with its expect: a crash loses at
    // most the step in progress.
    file.write((lines + '\n').c_str(), static_cast<qint64>(lines.size() + 1));
    file.flush();
}
