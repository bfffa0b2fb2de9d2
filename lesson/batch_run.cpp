// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch_run.h"

#include "expect_check.h"
#include "file_name.h"
#include "lesson_input.h"
#include "step_effect.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "protocol.h"
#include "transfer_queue.h"

#include <cerrno>
#include <memory>
#include <string>

namespace {

void ResetModel() {
    ResetCaches();
    ResetTransferQueue();
    BusyTicks = 0;
}

} // namespace

void PrintLine(std::FILE* stream, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

bool FlushReport(BatchReport& report, std::FILE* err) {
    if (report.Flush()) {
        return true;
    }
    PrintLine(err, "не удаётся записать отчёт: " + SystemErrorReason(errno, FileUse::Write));
    return false;
}

bool CheckLesson(LessonBytes& lesson, std::string_view name, std::uint8_t given, LessonFile& copy,
                 std::uint8_t& own, std::FILE* err) {
    std::string message;
    std::uint8_t stated = 0;
    if (!CheckLessonIntoCopy(lesson, name, given, copy, stated, message)) {
        PrintLine(err, message);
        return false;
    }
    own = stated != 0 ? stated : given != 0 ? given : protocolMesi;
    return true;
}

bool EachItemOfCopy(LessonFile& copy, std::string_view name, std::uint8_t given, std::FILE* err,
                    const std::function<void(const LessonItem&)>& take) {
    if (!copy.Rewind()) {
        PrintLine(err, std::string(name) + ": не удаётся перечитать копию урока: " + copy.Reason());
        return false;
    }
    LessonStream stream(copy, given);
    LessonItem item{};
    LessonError error{};
    StreamRead read = StreamRead::Item;
    while ((read = stream.Next(item, error)) == StreamRead::Item) {
        take(item);
    }
    if (read != StreamRead::End) {
        PrintLine(err, std::string(name) + ": не удаётся перечитать копию урока: " +
                           (read == StreamRead::Fault ? error.Message : copy.Reason()));
        return false;
    }
    return true;
}

int RunCheckedCopy(LessonFile& copy, std::string_view name, std::uint8_t given,
                   std::uint8_t protocol, BatchReport& report, bool checkExpects, std::FILE* err) {
    CurrentProtocol = protocol;
    ResetModel();
    report.Begin(name, protocol);
    ExpectCheck expects(name, report);
    LessonStatistics statistics{};
    StepOutcome outcome{}; // one for every step: only what each step writes is read
    if (!EachItemOfCopy(copy, name, given, err, [&](const LessonItem& item) {
            if (item.Kind == ItemKind::Step) {
                expects.StepTaken();
                RunStep(item.Step, outcome);
                CountStep(statistics, item.Step, outcome);
                report.Step(expects.Steps(), item, outcome, ObserveCaches());
            } else if (checkExpects) {
                expects.Check(item, outcome);
            }
        })) {
        report.Flush();
        return BatchRefused;
    }
    expects.Close();
    report.End(statistics, expects.Tally());
    if (!FlushReport(report, err)) {
        return BatchRefused;
    }
    return checkExpects ? expects.Status(err) : BatchFailed;
}

int RunBatch(std::string_view path, const BatchOptions& options, std::FILE* out, std::FILE* err,
             const std::function<void()>& betweenPasses) {
    LessonFile file;
    std::string message;
    if (!OpenLesson(path, file, message)) {
        PrintLine(err, message);
        return BatchRefused;
    }
    // Once checked, the lesson runs from its copy: the file is let go at once.
    return RunBatchOf(file, PrintableFileName(path), options, out, err, [&] {
        file.Close();
        if (betweenPasses) {
            betweenPasses();
        }
    });
}

int RunBatchOf(LessonBytes& lesson, std::string_view name, const BatchOptions& options,
               std::FILE* out, std::FILE* err, const std::function<void()>& betweenPasses) {
    LessonFile copy;
    std::uint8_t own = 0;
    if (!CheckLesson(lesson, name, options.Protocol, copy, own, err)) {
        return BatchRefused;
    }
    if (betweenPasses) {
        betweenPasses();
    }
    const std::unique_ptr<BatchReport> report = MakeBatchReport(options.Format, out);
    const std::uint8_t before = CurrentProtocol;
    const int status = RunCheckedCopy(copy, name, options.Protocol, own, *report, true, err);
    CurrentProtocol = before;
    return status;
}
