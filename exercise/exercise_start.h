// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's start with --exercise: the exercise window beside the main one.
#pragma once

#include "answer_marks.h"
#include "lesson.h"

#include <QString>

#include <memory>

class ExerciseWindow;
class TForm1;

// Opens the exercise window beside the shown main window: on the lesson read
// from `path`, or with an empty path on the built-in exercises; with `marks`
// of a variant, on that variant of the template at `path`, under `title`.
std::unique_ptr<ExerciseWindow> OpenExercise(TForm1& form, const QString& path,
                                             const Lesson& lesson, const AnswerMarks& marks = {},
                                             const QString& title = {});
