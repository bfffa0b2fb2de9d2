// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The exercises built into the program: the lessons of examples/, carried as
// Qt resources, each under a Russian title.
#pragma once

#include <QString>

#include <span>

struct BuiltinExercise {
    const char* File;  // its name in examples/ and under :/exercises
    const char* Title; // what the student picks it by
};

std::span<const BuiltinExercise> BuiltinExercises();

// The lesson file's bytes as the program carries them; empty if missing.
QByteArray BuiltinLessonText(const BuiltinExercise& exercise);
