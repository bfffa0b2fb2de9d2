// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// --record FILE: each step the window carries out, appended to a new lesson
// file with the caches it leaves, so that the recording is its own answer key.
// A step that cannot be written stops the recording at the last whole step,
// and the window says why: the file still ends with a whole line and passes
// --batch.
#pragma once

#include "lesson.h"
#include "lesson_file.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class TForm1;

// The program's exit status when its recording stopped short.
inline constexpr int RecordingFailed = 3;

class SessionRecorder : public QObject {
    Q_OBJECT

  public:
    // Creates the file, which must not exist yet, and writes its first line
    // (and, under another protocol than MESI, the protocol line after it);
    // on failure returns null, leaves no file, and says why in `error`
    // ("PATH: reason").
    static std::unique_ptr<SessionRecorder> Create(const QString& path, QString& error);

    // Records every step the window takes from now on; a failure is shown on it.
    void Attach(TForm1& form);

    // Appends the step and an expect of the caches as the model holds them
    // now, which is what the memos show once the step is drawn.
    void Record(const LessonStep& step);

    // Closes the file, once the window has closed. False when a step was not
    // written, then or now (the system may report a full disk only here).
    bool Finish();

    // Whether a step could not be written; Failure() then says why, in one line.
    bool Failed() const { return !failure.isEmpty(); }
    QString Failure() const { return failure; }

  private:
    explicit SessionRecorder(const QString& shownPath) : shownPath(shownPath) {}
    void Stop(const QString& reason);
    // Writes the protocol line, if any, after the first `comment` bytes.
    bool WriteProtocol(std::uint64_t comment);
    // The window plays another protocol from now on.
    void ProtocolChanged();

    LessonFile file;
    QString shownPath;
    TForm1* form = nullptr;
    std::uint64_t header = 0; // bytes of the first comment line
    std::uint64_t kept = 0;   // bytes of the file up to its last whole step
    std::uint64_t steps = 0;
    QString failure;
};
