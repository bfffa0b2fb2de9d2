// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson run with no window: every step as a click on an idle window, each
// expect checked, and the report printed as the steps run.
#pragma once

#include "batch_report.h"

#include <cstdio>
#include <string_view>

// Exit statuses of the batch run.
inline constexpr int BatchHeld = 0;    // the lesson ran and every expect held
inline constexpr int BatchFailed = 1;  // the lesson ran and some expect failed
inline constexpr int BatchRefused = 2; // the lesson could not be read: nothing ran

// Runs the lesson at `path` ("-" for standard input). The file is read twice:
// once to check all of it, so that a faulty lesson prints nothing but its
// first fault (on `err`), and once to run it, one line at a time.
int RunBatch(std::string_view path, BatchFormat format, std::FILE* out, std::FILE* err);
