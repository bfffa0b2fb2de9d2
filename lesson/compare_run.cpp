// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "compare_run.h"

#include "batch_run.h"
#include "compare_report.h"
#include "expect_check.h"
#include "lesson_statistics.h"
#include "step_effect.h"

#include "machine.h"

#include <cerrno>
#include <memory>
#include <span>
#include <string>

namespace {

// The lesson's steps under each protocol side by side, a machine each: every
// step is run once on each, in the order of the columns.
class SideBySide {
  public:
    SideBySide(const ComparisonOptions& options, std::uint8_t own) : count(options.Count) {
        for (std::uint8_t i = 0; i < count; ++i) {
            machines[i] = StartingMachine(options.Protocols[i]);
            sides[i] = {options.Protocols[i], &results[i], false};
            ownAt = options.Protocols[i] == own ? i : ownAt;
        }
    }

    // Runs the step under each protocol; whether the block's states before
    // or after it, or what it put on the bus, differ among them.
    bool Step(const LessonStep& step) {
        for (std::uint8_t i = 0; i < count; ++i) {
            RunStep(machines[i], step, results[i]);
            CountStep(statistics[i], step, results[i]);
            sides[i].Upgrade = IsUpgrade(step, results[i]);
        }
        const bool block = step.Operation != opClear;
        for (std::uint8_t i = 1; i < count; ++i) {
            if ((block && (results[i].Before != results[0].Before ||
                           results[i].After != results[0].After)) ||
                !(BusOf(results[i]) == BusOf(results[0])) || sides[i].Upgrade != sides[0].Upgrade) {
                return true;
            }
        }
        return false;
    }

    // Whether the lesson's own protocol is among those run.
    bool RunsOwn() const { return ownAt < count; }

    // The machine of the lesson's own protocol and its last step, for its expects.
    const Machine& OwnMachine() const { return machines[ownAt]; }
    const StepResult& OwnResult() const { return results[ownAt]; }

    std::span<const ProtocolStep> Sides() const { return {sides.data(), count}; }
    std::span<const LessonStatistics> Statistics() const { return {statistics.data(), count}; }

  private:
    std::uint8_t count;
    std::uint8_t ownAt = ProtocolCount; // none
    std::array<Machine, ProtocolCount> machines{};
    std::array<StepResult, ProtocolCount> results{};
    std::array<ProtocolStep, ProtocolCount> sides{};
    std::array<LessonStatistics, ProtocolCount> statistics{};
};

int OwnNotCompared(std::string_view name, std::uint8_t own, std::FILE* err) {
    PrintLine(err, std::string(name) + ": ожидания урока проверяются по его протоколу " +
                       std::string(ProtocolName(own)) +
                       ", а его нет среди сравниваемых: проверять нечего");
    return BatchFailed;
}

// A lesson without expects, whatever protocol it is of: as the batch run says it.
int NothingToCheck(std::string_view name, std::FILE* err) {
    PrintLine(err, std::string(name) + ": в уроке нет ни одного ожидания (строки expect): "
                                       "проверять нечего");
    return BatchFailed;
}

// Two passes side by side: the first counts, for the table that comes first;
// the second prints the steps that differ and checks the expects.
int CompareAsText(LessonFile& copy, std::string_view name, const ComparisonOptions& options,
                  std::uint8_t own, std::FILE* out, std::FILE* err) {
    ComparisonReport report(out);
    std::uint64_t differing = 0;
    SideBySide counted(options, own);
    bool expected = false; // a lesson without expects is not said to have them checked
    if (!EachItemOfCopy(copy, name, options.Protocol, err, [&](const LessonItem& item) {
            if (item.Kind == ItemKind::Step) {
                differing += counted.Step(item.Step) ? 1 : 0;
            } else {
                expected = true;
            }
        })) {
        return BatchRefused;
    }
    if (!expected) {
        report.NoExpects();
    }
    report.Begin(name, own);
    report.Table({options.Protocols.data(), options.Count}, counted.Statistics(), differing);

    SideBySide shown(options, own);
    ExpectCheck expects(name, report);
    if (!EachItemOfCopy(copy, name, options.Protocol, err, [&](const LessonItem& item) {
            if (item.Kind == ItemKind::Step) {
                expects.StepTaken();
                if (shown.Step(item.Step)) {
                    report.Differs(expects.Steps(), item, shown.Sides());
                }
            } else if (shown.RunsOwn()) {
                expects.Check(item, shown.OwnMachine(), shown.OwnResult());
            }
        })) {
        report.Flush();
        return BatchRefused;
    }
    expects.Close();
    report.End({}, expects.Tally());
    if (!FlushReport(report, err)) {
        return BatchRefused;
    }
    return shown.RunsOwn() || !expected ? expects.Status(err) : OwnNotCompared(name, own, err);
}

bool Put(std::FILE* out, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

// One run after another over the copy, each a batch run's JSON under its
// protocol's key.
int CompareAsJson(LessonFile& copy, std::string_view name, const ComparisonOptions& options,
                  std::uint8_t own, std::FILE* out, std::FILE* err) {
    int status = -1;
    for (std::uint8_t i = 0; i < options.Count; ++i) {
        const std::uint8_t protocol = options.Protocols[i];
        const std::string key =
            (i == 0 ? "{\"" : ",\n\"") + std::string(ProtocolKey(protocol)) + "\": ";
        if (!Put(out, key)) {
            break;
        }
        const std::unique_ptr<BatchReport> report = MakeBatchReport(BatchFormat::Json, out, "");
        const int run =
            RunCheckedCopy(copy, name, options.Protocol, protocol, *report, protocol == own, err);
        if (run == BatchRefused) {
            return BatchRefused;
        }
        status = protocol == own ? run : status;
    }
    if (!Put(out, "}\n") || std::fflush(out) != 0) {
        PrintLine(err, "не удаётся записать отчёт: " + SystemErrorReason(errno, FileUse::Write));
        return BatchRefused;
    }
    if (status >= 0) {
        return status;
    }
    bool expected = false;
    if (!EachItemOfCopy(copy, name, options.Protocol, err,
                        [&](const LessonItem& item) { expected |= item.Kind != ItemKind::Step; })) {
        return BatchRefused;
    }
    return expected ? OwnNotCompared(name, own, err) : NothingToCheck(name, err);
}

} // namespace

namespace {

// The comparison, once its lesson is checked.
CheckedRun ComparisonPasses(const ComparisonOptions& options, std::FILE* out, std::FILE* err) {
    return [&options, out, err](LessonFile& copy, std::string_view name, std::uint8_t own) {
        return options.Format == BatchFormat::Json
                   ? CompareAsJson(copy, name, options, own, out, err)
                   : CompareAsText(copy, name, options, own, out, err);
    };
}

} // namespace

int RunComparison(std::string_view path, const ComparisonOptions& options, std::FILE* out,
                  std::FILE* err, const std::function<void()>& betweenPasses) {
    return RunCheckedLesson(path, options.Protocol, err, betweenPasses,
                            ComparisonPasses(options, out, err));
}

int RunComparisonOf(LessonBytes& lesson, std::string_view name, const ComparisonOptions& options,
                    std::FILE* out, std::FILE* err, const std::function<void()>& betweenPasses) {
    return RunCheckedLessonOf(lesson, name, options.Protocol, err, betweenPasses,
                              ComparisonPasses(options, out, err));
}
