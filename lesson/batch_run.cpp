// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch_run.h"

#include "file_name.h"
#include "lesson_input.h"
#include "lesson_writer.h"
#include "step_effect.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "transfer_queue.h"

#include <cerrno>
#include <string>

namespace {

void PrintLine(std::FILE* err, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), err);
    std::fputc('\n', err);
    std::fflush(err);
}

void ResetModel() {
    ResetCaches();
    ResetTransferQueue();
    BusyTicks = 0;
}

class BatchRun {
  public:
    BatchRun(std::string_view path, BatchReport& report) : path(path), report(report) {}

    void Take(const LessonItem& item) {
        switch (item.Kind) {
        case ItemKind::Step: {
            GradeStep();
            RunStep(item.Step, outcome);
            CountStep(statistics, item.Step, outcome);
            caches = ObserveCaches();
            report.Step(++steps, item, outcome, caches);
            break;
        }
        case ItemKind::ExpectCaches:
            Check(item, item.Caches == caches, FormatCaches(item.Caches), FormatCaches(caches));
            break;
        case ItemKind::ExpectBlock: {
            const BlockExpect found = ObserveBlock(item.Block.Block);
            Check(item, item.Block == found,
                  "block " + std::to_string(item.Block.Block) + ": " +
                      FormatBlockStates(item.Block),
                  "block " + std::to_string(found.Block) + ": " + FormatBlockStates(found));
            break;
        }
        case ItemKind::ExpectWriteBack: {
            const bool found = WroteBack(outcome);
            Check(item, item.WriteBack == found,
                  "writeback: " + std::string(FormatWriteBack(item.WriteBack)),
                  "writeback: " + std::string(FormatWriteBack(found)));
            break;
        }
        case ItemKind::ExpectBus: {
            const BusExpect found = BusOf(outcome);
            Check(item, item.Bus == found, "bus: " + FormatBus(item.Bus),
                  "bus: " + FormatBus(found));
            break;
        }
        }
    }

    // The report's end, and the exit status. A lesson with nothing to check
    // fails, so that a script grading students' files flags an empty one.
    int Finish(std::FILE* err) {
        GradeStep();
        report.End(statistics, tally);
        if (!report.Flush()) {
            return BatchRefused;
        }
        if (steps == 0 || tally.Total == 0) {
            PrintLine(err, std::string(path) +
                               (steps == 0 ? ": в уроке нет ни одного шага"
                                           : ": в уроке нет ни одного ожидания "
                                             "(строки expect)") +
                               ": проверять нечего");
            return BatchFailed;
        }
        return tally.Held == tally.Total ? BatchHeld : BatchFailed;
    }

  private:
    void Check(const LessonItem& item, bool holds, std::string_view expected,
               std::string_view found) {
        ++tally.Total;
        tally.Held += holds ? 1 : 0;
        stepChecked = stepChecked || steps != 0;
        stepWrong = stepWrong || !holds;
        report.Expect(path, item, steps, holds, expected, found);
    }

    // Closes the grade of the step the expects so far were about.
    void GradeStep() {
        if (stepChecked) {
            ++tally.StepsChecked;
            tally.StepsRight += stepWrong ? 0 : 1;
        }
        stepChecked = false;
        stepWrong = false;
    }

    std::string_view path;
    BatchReport& report;
    LessonStatistics statistics{};
    StepOutcome outcome{}; // one for every step: only what each step writes is read
    CachesExpect caches{};
    std::uint64_t steps = 0;
    ExpectTally tally{};
    bool stepChecked = false; // an expect after the last step
    bool stepWrong = false;   // one of them did not hold
};

} // namespace

int RunBatch(std::string_view path, BatchFormat format, std::FILE* out, std::FILE* err,
             const std::function<void()>& betweenPasses) {
    LessonFile file;
    std::string message;
    if (!OpenLesson(path, file, message)) {
        PrintLine(err, message);
        return BatchRefused;
    }
    // Once checked, the lesson runs from its copy: the file is let go at once.
    return RunBatchOf(file, PrintableFileName(path), format, out, err, [&] {
        file.Close();
        if (betweenPasses) {
            betweenPasses();
        }
    });
}

int RunBatchOf(LessonBytes& lesson, std::string_view name, BatchFormat format, std::FILE* out,
               std::FILE* err, const std::function<void()>& betweenPasses) {
    LessonFile copy;
    std::string message;
    if (!CheckLessonIntoCopy(lesson, name, copy, message)) {
        PrintLine(err, message);
        return BatchRefused;
    }
    if (betweenPasses) {
        betweenPasses();
    }

    ResetModel();
    const std::unique_ptr<BatchReport> report = MakeBatchReport(format, out);
    report->Begin(name);
    BatchRun run(name, *report);
    LessonStream stream(copy);
    LessonItem item{};
    LessonError error{};
    StreamRead read = StreamRead::Item;
    while ((read = stream.Next(item, error)) == StreamRead::Item) {
        run.Take(item);
    }
    if (read != StreamRead::End) {
        // The private copy failed the system between the passes.
        report->Flush();
        PrintLine(err, std::string(name) + ": не удаётся перечитать копию урока: " +
                           (read == StreamRead::Fault ? error.Message : copy.Reason()));
        return BatchRefused;
    }
    const int status = run.Finish(err);
    if (status == BatchRefused) {
        PrintLine(err, "не удаётся записать отчёт: " + SystemErrorReason(errno, FileUse::Write));
    }
    return status;
}
