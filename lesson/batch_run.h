// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson run with no window: every step as a click on an idle window, each
// expect checked, and the report printed as the steps run.
#pragma once

#include "batch_report.h"
#include "lesson_stream.h"

#include <cstdio>
#include <functional>
#include <string_view>

// Exit statuses of the batch run.
inline constexpr int BatchHeld = 0;    // the lesson ran and every expect held
inline constexpr int BatchFailed = 1;  // the lesson ran and some expect failed
inline constexpr int BatchRefused = 2; // the lesson could not be read: nothing ran

// Runs the lesson at `path` ("-" for standard input) in two passes: the first
// checks all of it, so that a faulty lesson prints nothing but its first
// fault (on `err`), and keeps what it checked in a private copy; the second
// runs that copy, one line at a time. `betweenPasses`, when given, is called
// between the two (the tests change the file there).
int RunBatch(std::string_view path, BatchFormat format, std::FILE* out, std::FILE* err,
             const std::function<void()>& betweenPasses = {});

// The same for a lesson already open, shown in messages and the report as `name`.
int RunBatchOf(LessonBytes& lesson, std::string_view name, BatchFormat format, std::FILE* out,
               std::FILE* err, const std::function<void()>& betweenPasses = {});
