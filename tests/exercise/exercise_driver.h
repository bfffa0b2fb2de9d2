// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Drives the exercise window beside a real main window, offscreen, with the
// main window's ticks called by hand as the window tests call them.
#pragma once

#include "exercise_window.h"
#include "form1.h"

#include "protocol.h"

#include <QMessageBox>
#include <QString>

#include <memory>
#include <vector>

struct ExerciseFixture {
    std::unique_ptr<TForm1> Form;
    std::unique_ptr<ExerciseWindow> Window;
};

// Opens both windows over an empty model; false if either never showed.
bool OpenExercise(ExerciseFixture& fixture);

// The right answer to each step of the lesson, found by running it on the
// model alone from empty caches under its protocol (or `protocol`, where it
// names none): the block's states after it, and whether it wrote back. The
// model is left empty, under MESI.
std::vector<Prediction> RightAnswers(const Lesson& lesson, std::uint8_t protocol = protocolMesi);

// Reads the lesson text; false (the reader's message in `error`) if it fails.
bool ReadLessonText(const QString& text, Lesson& lesson, QString& error);

// Ticks the main window until the step is drawn and the exercise window has
// marked it (at most a few hundred ticks); false if it never was.
bool TickUntilMarked(ExerciseFixture& fixture);

// Chooses "E - - - n" by mouse: the state of each cache ('-' for «нет») and
// the write-back ('y' or 'n').
void ChooseByMouse(ExerciseWindow& window, const QString& answer);

// The marks of the step just checked: '+' right, '-' wrong, one per choice.
QString Marks(const ExerciseWindow& window);

// The choices shown as right, in the notation of ChooseByMouse: the one
// underlined choice of each row, '?' for a row with none or several.
QString RightChoices(const ExerciseWindow& window);

// Answers the open «Сохранить ответы?» with the button; false if none is open.
bool AnswerSaveQuestion(ExerciseWindow& window, QMessageBox::StandardButton button);

// Whether «Сохранить ответы?» is open.
bool SaveQuestionOpen(const ExerciseWindow& window);
