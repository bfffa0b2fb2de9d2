// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "expect_check.h"

#include "batch_run.h"
#include "lesson_writer.h"

#include <string>

void ExpectCheck::StepTaken() {
    // Must come before the count goes up: the expects seen so far belong to the previous step. On
    // the first step there is no grade to close.
    Close();
    ++steps;
}

void ExpectCheck::Check(const LessonItem& item, const Machine& machine, const StepResult& last) {
    switch (item.Kind) {
    case ItemKind::ExpectCaches: {
        const CachesExpect found = ObserveCaches(machine);
        Tell(item, item.Caches == found, FormatCaches(item.Caches), FormatCaches(found));
        break;
    }
    case ItemKind::ExpectBlock: {
        const BlockExpect found = ObserveBlock(machine, item.Block.Block);
        Tell(item, item.Block == found,
             "block " + std::to_string(item.Block.Block) + ": " + FormatBlockStates(item.Block),
             "block " + std::to_string(found.Block) + ": " + FormatBlockStates(found));
        break;
    }
    case ItemKind::ExpectWriteBack: {
        // Write-back and bus expects are judged by the last step's result, whereas the cache and
        // block expects above read the machine as it stands now.
        const bool found = WroteBack(last);
        Tell(item, item.WriteBack == found,
             "writeback: " + std::string(FormatWriteBack(item.WriteBack)),
             "writeback: " + std::string(FormatWriteBack(found)));
        break;
    }
    case ItemKind::ExpectBus: {
        const BusExpect found = BusOf(last);
        Tell(item, item.Bus == found, "bus: " + FormatBus(item.Bus), "bus: " + FormatBus(found));
        break;
    }
    case ItemKind::Step:
        break;
    }
}

void ExpectCheck::Close() {
    // A step with no expects stays out of the grade, and one with three of which one failed counts
    // as checked but not right. The flags are reset afterwards, so a second call adds nothing; the
    // last step needs an explicit call before the tally is read.
    if (stepChecked) {
        ++tally.StepsChecked;
        tally.StepsRight += stepWrong ? 0 : 1;
    }
    stepChecked = false;
    stepWrong = false;
}

int ExpectCheck::Status(std::FILE* err) const {
    if (steps == 0 || tally.Total == 0) {
        // When both are missing, the lack of steps is the reason given.
        const std::string line = std::string(lesson) +
                                 (steps == 0 ? ": в уроке нет ни одного шага"
                                             : ": в уроке нет ни одного ожидания (строки expect)") +
                                 ": проверять нечего\n";
        std::fwrite(line.data(), 1, line.size(), err);
        std::fflush(err);
        return BatchFailed;
    }
    return tally.Held == tally.Total ? BatchHeld : BatchFailed;
}

void ExpectCheck::Tell(const LessonItem& item, bool holds, std::string_view expected,
                       std::string_view found) {
    ++tally.Total;
    tally.Held += holds ? 1 : 0;
    // An expect before the first step counts in the total but grades no step. If it fails,
    // `stepWrong` is set, and the Close in the first StepTaken clears it, so step 1 is not blamed.
    stepChecked = stepChecked || steps != 0;
    stepWrong = stepWrong || !holds;
    report.Expect(lesson, item, steps, holds, expected, found);
}
