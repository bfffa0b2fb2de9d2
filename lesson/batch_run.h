// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson run with no window: every step as a click on an idle window, each
// expect checked, and the report printed as the steps run.
#pragma once

#include "batch_report.h"
#include "lesson_file.h"
#include "lesson_stream.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

// Exit statuses of the batch run.
inline constexpr int BatchHeld = 0;    // the lesson ran and every expect held
inline constexpr int BatchFailed = 1;  // the lesson ran and some expect failed
inline constexpr int BatchRefused = 2; // the lesson could not be read: nothing ran

// What the command line asks of the run beyond its lesson.
struct BatchOptions {
    BatchFormat Format = BatchFormat::Text;
    // --protocol: the protocol to run, which a protocol line in the lesson
    // must not contradict; 0 runs the lesson's own, MESI for one without.
    std::uint8_t Protocol = 0;
    // The lesson is a student's saved answers (answer_marks.h): its misses in the teacher's terms.
    bool SavedAnswers = false;
};

// Runs the lesson at `path` ("-" for standard input) in two passes: the first
// checks all of it, so that a faulty lesson prints nothing but its first
// fault (on `err`), and keeps what it checked in a private copy; the second
// runs that copy, one line at a time. `betweenPasses`, when given, is called
// between the two (the tests change the file there).
int RunBatch(std::string_view path, const BatchOptions& options, std::FILE* out, std::FILE* err,
             const std::function<void()>& betweenPasses = {});

// The same for a lesson already open, shown in messages and the report as `name`.
int RunBatchOf(LessonBytes& lesson, std::string_view name, const BatchOptions& options,
               std::FILE* out, std::FILE* err, const std::function<void()>& betweenPasses = {});

// What runs once a lesson is checked: over its private copy, the lesson
// shown as `name`, with the protocol it runs under (--protocol's, its
// protocol line's, or MESI); returns the exit status.
using CheckedRun = std::function<int(LessonFile& copy, std::string_view name, std::uint8_t own)>;

// The two passes around `run`, for the batch run and the comparison alike:
// the lesson at `path` opened and let go once checked, or `lesson` already
// open, checked under `given` into its private copy (a fault said on `err`,
// BatchRefused returned), `betweenPasses` called, then `run`. The window's
// machine is not touched.
int RunCheckedLesson(std::string_view path, std::uint8_t given, std::FILE* err,
                     const std::function<void()>& betweenPasses, const CheckedRun& run);
int RunCheckedLessonOf(LessonBytes& lesson, std::string_view name, std::uint8_t given,
                       std::FILE* err, const std::function<void()>& betweenPasses,
                       const CheckedRun& run);

// One run of the checked copy from its start under `protocol`, its report
// written through `report`; with `checkExpects` false the expects are passed
// over, as in a run of another protocol than the lesson's. Returns the exit
// status; an expect-less run is BatchFailed, said on `err` only when checking.
int RunCheckedCopy(LessonFile& copy, std::string_view name, std::uint8_t given,
                   std::uint8_t protocol, BatchReport& report, bool checkExpects, std::FILE* err);

// Each item of the checked copy from its start, to `take`; false, said on
// `err`, when the copy failed the system between the passes.
bool EachItemOfCopy(LessonFile& copy, std::string_view name, std::uint8_t given, std::FILE* err,
                    const std::function<void(const LessonItem&)>& take);

// Writes out what the report holds; false, said on `err`, when the output failed.
bool FlushReport(BatchReport& report, std::FILE* err);

// Writes the line and a line end to `stream`, at once.
void PrintLine(std::FILE* stream, std::string_view line);
