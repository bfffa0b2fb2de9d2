// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch_run.h"

#include "lesson_stream.h"
#include "lesson_writer.h"
#include "step_effect.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "transfer_queue.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

void PrintLine(std::FILE* err, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), err);
    std::fputc('\n', err);
    std::fflush(err);
}

std::string ReasonFor(int error) {
    switch (error) {
    case ENOENT:
        return "нет такого файла";
    case EACCES:
    case EPERM:
        return "нет прав на чтение";
    case EISDIR:
        return "это папка, а не файл урока";
    case EIO:
        return "ошибка ввода-вывода";
    case ENOSPC:
        return "нет места на устройстве";
    default:
        return std::string("ошибка: ") + std::strerror(error);
    }
}

// Opens the lesson, or says on `err` why it cannot.
bool OpenLesson(std::string_view path, std::ifstream& file, std::FILE* err) {
    const std::filesystem::path name(std::u8string(path.begin(), path.end()));
    std::error_code status;
    if (std::filesystem::is_directory(name, status)) {
        PrintLine(err, std::string(path) + ": " + ReasonFor(EISDIR));
        return false;
    }
    errno = 0;
    file.open(name, std::ios::binary);
    if (!file) {
        const int error = errno != 0 ? errno : ENOENT;
        PrintLine(err, std::string(path) + ": " + ReasonFor(error));
        return false;
    }
    return true;
}

std::string FaultLine(std::string_view path, const LessonError& error) {
    return std::string(path) + ":" + std::to_string(error.Line) + ":" +
           std::to_string(error.Column) + ": " + error.Message;
}

// Reads the whole lesson once, checking every line.
bool CheckLesson(std::string_view path, LessonStream& stream, std::FILE* err) {
    LessonItem item{};
    LessonError error{};
    for (;;) {
        switch (stream.Next(item, error)) {
        case StreamRead::Item:
            break;
        case StreamRead::End:
            return true;
        case StreamRead::Fault:
            PrintLine(err, FaultLine(path, error));
            return false;
        case StreamRead::ReadError:
            PrintLine(err, std::string(path) + ": " + ReasonFor(EIO));
            return false;
        }
    }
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

int RunBatch(std::string_view path, BatchFormat format, std::FILE* out, std::FILE* err) {
    std::ifstream file;
    std::stringstream spool;
    std::istream* input = &file;
    if (path == "-") {
        // Standard input cannot be read twice: it is kept for the second pass.
        spool << std::cin.rdbuf();
        input = &spool;
    } else if (!OpenLesson(path, file, err)) {
        return BatchRefused;
    }
    LessonStream stream(*input);
    if (!CheckLesson(path, stream, err) || !stream.Rewind()) {
        return BatchRefused;
    }

    ResetModel();
    const std::unique_ptr<BatchReport> report = MakeBatchReport(format, out);
    report->Begin(path);
    BatchRun run(path, *report);
    LessonItem item{};
    LessonError error{};
    StreamRead read = StreamRead::Item;
    while ((read = stream.Next(item, error)) == StreamRead::Item) {
        run.Take(item);
    }
    if (read != StreamRead::End) {
        // The file changed between the passes.
        report->Flush();
        PrintLine(err, read == StreamRead::Fault ? FaultLine(path, error)
                                                 : std::string(path) + ": " + ReasonFor(EIO));
        return BatchRefused;
    }
    const int status = run.Finish(err);
    if (status == BatchRefused) {
        PrintLine(err, "не удаётся записать отчёт: " + ReasonFor(errno));
    }
    return status;
}
