// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Has the main window perform one lesson step as a student would (through the
// lesson player) and says when it is drawn. A click of the student's own in the
// main window may still be on show: the step then waits until it is drawn.
#pragma once

#include "lesson.h"
#include "lesson_player.h"

#include <QObject>

class TForm1;

class StepPerformer : public QObject {
    Q_OBJECT

  public:
    StepPerformer(TForm1& form, QObject* parent);

    void Perform(const LessonStep& step);

  signals:
    // Every transfer of the step shown, the memos redrawn.
    void StepDrawn();

  private:
    void CachesRedrawn();

    LessonPlayer player;
    LessonStep waiting{};
    bool due = false; // waiting for the window to be idle
};
