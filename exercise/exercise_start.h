// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's start with --exercise: the exercise window beside the main one.
#pragma once

#include "lesson.h"

#include <QString>

#include <memory>

class ExerciseWindow;
class TForm1;

// Opens the exercise window beside the shown main window: on the lesson read
// from `path`, or with an empty path on the built-in exercises.
std::unique_ptr<ExerciseWindow> OpenExercise(TForm1& form, const QString& path,
                                             const Lesson& lesson);
