// The program's start with --exercise: the exercise window beside the main one.
#pragma once

#include "lesson.h"

#include <QString>

#include <memory>

class ExerciseWindow;
class TForm1;

// Reads the lesson at the path before any window opens. False with the
// message, "LESSON:LINE:COLUMN: …" or the path and the reason, if it fails.
bool ReadExerciseLesson(const QString& path, Lesson& lesson, QString& error);

// Opens the exercise window beside the shown main window: on the lesson read
// from `path`, or with an empty path on the built-in exercises.
std::unique_ptr<ExerciseWindow> OpenExercise(TForm1& form, const QString& path,
                                             const Lesson& lesson);
