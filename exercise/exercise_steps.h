// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson as an exercise: its steps in order, the student's prediction for
// each, what the step really did, and the score. Plain C++; the window
// (exercise_window.h) shows it and fills it in.
#pragma once

#include "lesson.h"
#include "step_words.h"

#include "step.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A choice the student has not made yet.
inline constexpr std::uint8_t NoChoice = 0xFF;

struct Prediction {
    std::array<std::uint8_t, ProcessorCount> States; // cs* codes, csEmpty for «нет»
    std::uint8_t WriteBack;                          // 0 no, 1 yes, or NoChoice
};

// What the step did, as the main window showed it.
struct StepTruth {
    std::array<std::uint8_t, ProcessorCount> States;
    bool WriteBack;
    std::uint8_t Rule;                  // protocol_rules.h
    std::uint8_t Owner;                 // the Modified owner that wrote back first, else 0
    std::vector<std::string> Sentences; // the history's new lines
    std::string Reason;
};

struct ExerciseStep {
    LessonStep Step;
    Prediction Answer;
    StepTruth Truth;
    bool Checked;
};

struct Exercise {
    std::string Title;
    std::vector<ExerciseStep> Steps;
    std::uint8_t Protocol; // the one it is practised under (protocol.h)
};

struct Score {
    std::size_t Right;
    std::size_t Checked;
};

// The lesson's steps, none answered; its expect lines play no part. It is
// practised under the lesson's own protocol, or else under `protocol` (the
// program's).
Exercise MakeExercise(const Lesson& lesson, std::string title, std::uint8_t protocol);

// A clear is shown but not asked: it is a removal of every line in turn.
bool IsAsked(const LessonStep& step);
bool IsComplete(const Prediction& answer);

bool StateRight(const ExerciseStep& step, std::uint8_t processor); // processor 1..4
bool WriteBackRight(const ExerciseStep& step);
bool StepRight(const ExerciseStep& step);

// Over the asked steps that are checked.
Score ScoreOf(const Exercise& exercise);

// «Верно 7 из 9».
std::string ScoreWords(Score score);

// "M", "E", "S", "I", or «нет» for csEmpty.
std::string ChoiceWord(std::uint8_t state);

// What the step did, from its result: for an asked step the block's states
// after it, the rule and owner (none for a clear), the write-back the rule
// makes, the sentences and the reason.
StepTruth TruthOf(const LessonStep& step, const StepResult& result);

// The lesson with the student's answers, under the exercise's protocol: each asked step followed by
// the student's prediction as an expect block line and an expect writeback line, and the score as a
// comment, so that a batch run of it finds the same steps wrong as the window did. Unchecked steps
// end it.
std::string AnswersLesson(const Exercise& exercise);

// The name the answers are saved under by default, «ответы — TITLE — DATE.mesi»,
// so that a class's files of several exercises and days keep apart. The
// characters no file system takes (Windows refuses \ / : * ? " < > |) become
// blanks.
std::string AnswersFileName(std::string_view title, std::string_view date);
