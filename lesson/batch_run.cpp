// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch_run.h"

#include "expect_check.h"
#include "file_name.h"
#include "lesson_input.h"
#include "step_effect.h"

#include "machine.h"
#include "protocol.h"

#include <cerrno>
#include <memory>
#include <string>

// Runs a lesson in two passes: the first checks all of it while copying it, the second plays the
// copy through the simulated machine into a report. A lesson that fails the check is therefore
// refused before any step has run. RunCheckedLesson opens a path and hands its bytes to
// RunCheckedLessonOf, which does the check, calls betweenPasses and passes the copy on to the
// second pass it was given. For the batch run that pass is BatchPass, which makes the report and
// calls RunCheckedCopy. Messages go to the error stream, and the returned status tells how the run
// ended.
void PrintLine(std::FILE* stream, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

bool FlushReport(BatchReport& report, std::FILE* err) {
    if (report.Flush()) {
        return true;
    }
    // The reason is built from errno before PrintLine does output of its own, which could change
    // errno.
    PrintLine(err, "не удаётся записать отчёт: " + SystemErrorReason(errno, FileUse::Write));
    return false;
}

int RunCheckedLesson(std::string_view path, std::uint8_t given, std::FILE* err,
                     const std::function<void()>& betweenPasses, const CheckedRun& run) {
    LessonFile file;
    std::string message;
    if (!OpenLesson(path, file, message)) {
        PrintLine(err, message);
        return BatchRefused;
    }
    // Once checked, the lesson runs from its copy: the file is let go at once.
    return RunCheckedLessonOf(
        file, PrintableFileName(path), given, err,
        [&] {
            // Closed before the caller's function runs, so that it finds the lesson file already
            // released.
            file.Close();
            // The function may be empty, and calling an empty one throws. The lambda around it is
            // never empty, so the test in RunCheckedLessonOf does not cover this one.
            if (betweenPasses) {
                betweenPasses();
            }
        },
        run);
}

int RunCheckedLessonOf(LessonBytes& lesson, std::string_view name, std::uint8_t given,
                       std::FILE* err, const std::function<void()>& betweenPasses,
                       const CheckedRun& run) {
    // The copy lives only until this function returns, so `run` must finish with it and keep no
    // reference to it.
    LessonFile copy;
    std::string message;
    std::uint8_t stated = 0;
    if (!CheckLessonIntoCopy(lesson, name, given, copy, stated, message)) {
        PrintLine(err, message);
        return BatchRefused;
    }
    if (betweenPasses) {
        betweenPasses();
    }
    // 0 stands for no protocol named. The lesson's own statement comes first, then the caller's,
    // then MESI: stated 0 and given 3 run under 3, stated 2 and given 3 under 2.
    const std::uint8_t own = stated != 0 ? stated : given;
    return run(copy, name, own != 0 ? own : protocolMesi);
}

bool EachItemOfCopy(LessonFile& copy, std::string_view name, std::uint8_t given, std::FILE* err,
                    const std::function<void(const LessonItem&)>& take) {
    if (!copy.Rewind()) {
        PrintLine(err, std::string(name) + ": не удаётся перечитать копию урока: " + copy.Reason());
        return false;
    }
    LessonStream stream(copy, given);
    // One item is reused for the whole pass, so `take` must copy what it wants to keep after it
    // returns.
    LessonItem item{};
    LessonError error{};
    StreamRead read = StreamRead::Item;
    while ((read = stream.Next(item, error)) == StreamRead::Item) {
        take(item);
    }
    // Only End is a complete pass. On a failure the items before it have already been taken, and
    // the caller has to deal with a run cut short.
    if (read != StreamRead::End) {
        PrintLine(err, std::string(name) + ": не удаётся перечитать копию урока: " +
                           (read == StreamRead::Fault ? error.Message : copy.Reason()));
        return false;
    }
    return true;
}

int RunCheckedCopy(LessonFile& copy, std::string_view name, std::uint8_t given,
                   std::uint8_t protocol, BatchReport& report, bool checkExpects, std::FILE* err) {
    Machine machine = StartingMachine(protocol);
    report.Begin(name, protocol);
    ExpectCheck expects(name, report);
    LessonStatistics statistics{};
    StepResult result{}; // one for every step: only what each step writes is read
    if (!EachItemOfCopy(copy, name, given, err, [&](const LessonItem& item) {
            if (item.Kind == ItemKind::Step) {
                // The step is counted before Steps() is read below, as that number is the ordinal
                // the report shows.
                expects.StepTaken();
                // The counters and the report both read what this writes into `result`, so it must
                // run before them.
                RunStep(machine, item.Step, result);
                CountStep(statistics, item.Step, result);
                report.Step(expects.Steps(), item, result, ObserveCaches(machine));
            } else if (checkExpects) {
                // Compared with the machine and the result as the latest step left them; before
                // the first step that is the starting machine and a zeroed result.
                expects.Check(item, machine, result);
            }
        })) {
        // The steps reported so far are still written out, but without totals, as End is not
        // called.
        report.Flush();
        return BatchRefused;
    }
    // No later step follows to end the last one's group of expects, so Close comes before the
    // tally is read.
    expects.Close();
    report.End(statistics, expects.Tally());
    // A report that could not be written outweighs how the expects came out.
    if (!FlushReport(report, err)) {
        return BatchRefused;
    }
    return checkExpects ? expects.Status(err) : BatchFailed;
}

namespace {

// The batch run's second pass, once its lesson is checked.
CheckedRun BatchPass(const BatchOptions& options, std::FILE* out, std::FILE* err) {
    // `options` is held by reference, so it must outlive the returned function; both callers below
    // use it up within their own call.
    return [&options, out, err](LessonFile& copy, std::string_view name, std::uint8_t own) {
        const std::unique_ptr<BatchReport> report = MakeBatchReport(options.Format, out);
        if (options.SavedAnswers) {
            report->SayAsAnswers();
        }
        // Two protocols go in: the caller's, possibly 0, for reading the lesson on the terms it
        // was checked on, and the settled one for the machine.
        return RunCheckedCopy(copy, name, options.Protocol, own, *report, true, err);
    };
}

} // namespace

int RunBatch(std::string_view path, const BatchOptions& options, std::FILE* out, std::FILE* err,
             const std::function<void()>& betweenPasses) {
    return RunCheckedLesson(path, options.Protocol, err, betweenPasses,
                            BatchPass(options, out, err));
}

int RunBatchOf(LessonBytes& lesson, std::string_view name, const BatchOptions& options,
               std::FILE* out, std::FILE* err, const std::function<void()>& betweenPasses) {
    return RunCheckedLessonOf(lesson, name, options.Protocol, err, betweenPasses,
                              BatchPass(options, out, err));
}
