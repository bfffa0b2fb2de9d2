// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// --play LESSON: the window performs a lesson's steps as a student would,
// through its own radio buttons and block buttons, one step at a time.
#pragma once

#include "lesson.h"

#include <QObject>
#include <QTimer>

#include <cstddef>

class TForm1;

class LessonPlayer : public QObject {
    Q_OBJECT

  public:
    explicit LessonPlayer(TForm1& form, QObject* parent = nullptr);

    // Checks the step's processor and operation and presses its block button
    // (or «Очистить кэш»); StepDrawn follows once the window is idle again.
    void Perform(const LessonStep& step);

    // Performs the lesson's steps in turn, `paceSeconds` after the window
    // shows and after each step is drawn; expects are skipped. A step waits
    // while a click of the user's own keeps the window busy.
    void Play(Lesson lesson, double paceSeconds);

    // The pause Play keeps before each step.
    int PaceMilliseconds() const { return pace.interval(); }

  signals:
    // The step just performed is drawn: every transfer shown, the memos redrawn.
    void StepDrawn();
    // Play has drawn its last step.
    void Finished();

  private:
    void CachesRedrawn();
    void PerformNext();

    TForm1& form;
    bool performing = false; // a step waits to be drawn
    Lesson lesson;
    std::size_t next = 0;
    bool playing = false;
    QTimer pace;
};
