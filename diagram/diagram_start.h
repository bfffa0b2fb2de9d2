// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's start with --diagram: the diagram window beside the main one.
#pragma once

#include "lesson.h"

#include <memory>

class DiagramWindow;
class TForm1;

// Opens the diagram window beside the shown main window (and the exercise
// window, if that is open); given a lesson, its steps are then carried out at
// once on the main window, as the batch run carries them out, so that the
// window shows where the lesson ends and the timeline every step of it.
std::unique_ptr<DiagramWindow> OpenDiagram(TForm1& form, const Lesson* lesson);
