// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson step said in words, as the windows beside the main one say it.
#pragma once

#include "lesson.h"

#include <string>

// «Процессор2 читает блок 5».
std::string StepWords(const LessonStep& step);
