// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// --record FILE: each step the window carries out, appended to a new lesson
// file with the caches it leaves, so that the recording is its own answer key.
#pragma once

#include "lesson.h"

#include <QFile>
#include <QObject>
#include <QString>

#include <memory>

class TForm1;

class SessionRecorder : public QObject {
    Q_OBJECT

  public:
    // Creates the file, which must not exist yet; on failure returns null and
    // says why in `error` ("PATH: reason").
    static std::unique_ptr<SessionRecorder> Create(const QString& path, QString& error);

    // Records every step the window takes from now on.
    void Attach(TForm1& form);

    // Appends the step and an expect of the caches as the model holds them
    // now, which is what the memos show once the step is drawn.
    void Record(const LessonStep& step);

  private:
    explicit SessionRecorder(const QString& path);
    void WriteLine(const std::string& lines);

    QFile file;
};
