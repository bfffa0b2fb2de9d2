// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One lesson step applied to the model as a click on an idle window applies
// it: the operation, then every tick until the window is idle again, so that
// each bus transfer is shown and the caches are redrawn before the next step.
#pragma once

#include "lesson.h"
#include "text.h"
#include "transfer_queue.h"

#include <array>
#include <cstdint>

struct StepOutcome {
    // The history's new lines: one for an access or a removal, one a line for a clear.
    std::uint8_t SentenceCount;
    std::array<Text, LineCount> Sentences;
    // The transfers in the order the window shows them.
    std::uint8_t TransferCount;
    std::array<Transfer, QueueCapacity> Transfers;
    // For a read or write: the state of the processor's own line before it
    // (csEmpty when it held none); a valid one is a hit.
    std::uint8_t OwnState;
    // The valid copies in the other caches that the step made Invalid.
    std::uint8_t Invalidated;
    // For a read, write or removal: the state of the step's block in each
    // cache (as ObserveBlock gives it; index 0 is processor 1) before the step
    // and once it is shown. A clear, which has no block, leaves both csEmpty.
    std::array<std::uint8_t, ProcessorCount> Before;
    std::array<std::uint8_t, ProcessorCount> After;
};

// Runs the step; the model must be idle (BusyTicks 0), as it is after any
// earlier RunStep, so no read or write is refused.
StepOutcome RunStep(const LessonStep& step);
// The same into an outcome the caller keeps, for a run of many steps: only
// the sentences and transfers up to their counts are written.
void RunStep(const LessonStep& step, StepOutcome& outcome);

// The block's state in each cache now. A cache that holds it twice (an
// Invalid line left above a valid one) answers by its valid line.
BlockExpect ObserveBlock(std::uint8_t block);

// The four caches now, line by line.
CachesExpect ObserveCaches();

// The step's transfers as a lesson states them, and whether one of them
// wrote a block from a cache back to memory (a block sent from cache to cache
// is no write-back).
BusExpect BusOf(const StepOutcome& outcome);
bool WroteBack(const StepOutcome& outcome);
