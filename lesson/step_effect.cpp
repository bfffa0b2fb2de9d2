// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "step_effect.h"

#include "step_port.h"

#include "block_access.h"
#include "block_eviction.h"
#include "busy_countdown.h"
#include "cache_table.h"

#include <algorithm>
#include <cstring>

namespace {

// The longest a step keeps the window busy: the eviction's delay, then every
// transfer the queue can hold on show, then the tick that redraws.
constexpr std::uint16_t MostTicks = EvictionDelay + (QueueCapacity + 1) * ShowTicks + 1;

// The step in progress and the place for its outcome, null between steps. RunStep sets both around
// the operation and its countdown, and the functions below that take no step read them here. Being
// global, they allow one step at a time.
const LessonStep* runningStep = nullptr;
StepOutcome* runningOutcome = nullptr;

// RunStep calls this before and after a write and takes the difference as the copies invalidated.
// The processor's own cache is skipped whole by the inner loop's condition.
std::uint8_t ValidCopiesElsewhere(std::uint8_t processor, std::uint8_t block) {
    std::uint8_t copies = 0;
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        // The lines of a cache are contiguous: the first empty one ends them.
        for (std::uint8_t e = 1; p != processor && e <= LineCount && Caches[p][e].Block != 0; ++e) {
            copies += Caches[p][e].Block == block && IsValid(Caches[p][e].State) ? 1 : 0;
        }
    }
    return copies;
}

void Operate(const LessonStep& step) {
    switch (step.Operation) {
    case opRead:
    case opWrite:
        // Only the block is passed; the processor and whether it reads are answered by
        // StepProcessor and StepReads from runningStep, so that has to be set before this call.
        AccessBlock(step.Block);
        break;
    case opEvict:
        EvictBlock(step.Block);
        break;
    case opClear:
        ClearCache();
        break;
    default:
        break;
    }
}

// Runs the countdown to its end at once, collecting transfers in the order they are shown. It
// stops when BusyTicks reaches 0, and MostTicks bounds the loop in any case.
void ShowEveryTransfer(StepOutcome& outcome) {
    for (std::uint16_t tick = 0; tick < MostTicks && BusyTicks != 0; ++tick) {
        Transfer shown{};
        // CountDownTick has to stay first in the condition: it advances the countdown even when
        // the outcome has no room left.
        if (CountDownTick(shown) == TickAction::Show && outcome.TransferCount < QueueCapacity) {
            outcome.Transfers[outcome.TransferCount++] = shown;
        }
    }
}

} // namespace

bool StepRunning() {
    return runningStep != nullptr;
}

std::uint8_t StepProcessor() {
    // With no step running the answers are processor 1 here and a read in StepReads.
    return runningStep != nullptr ? runningStep->Processor : 1;
}

bool StepReads() {
    return runningStep == nullptr || runningStep->Operation == opRead;
}

void CollectStepSentence(std::string_view sentence) {
    // Sentences that come outside a step, or after LineCount of them, are dropped.
    if (runningOutcome == nullptr || runningOutcome->SentenceCount == LineCount) {
        return;
    }
    Text& line = runningOutcome->Sentences[runningOutcome->SentenceCount++];
    // A longer sentence is cut at Text::Room bytes; Length, not a terminator, marks its end.
    line.Length = static_cast<std::uint8_t>(std::min<std::size_t>(sentence.size(), Text::Room));
    std::memcpy(line.Chars, sentence.data(), line.Length);
}

StepOutcome RunStep(const LessonStep& step) {
    StepOutcome outcome{};
    RunStep(step, outcome);
    return outcome;
}

void RunStep(const LessonStep& step, StepOutcome& outcome) {
    // The caller may reuse one outcome for many steps, so the counts are reset but the arrays are
    // not cleared: entries past a count can be left from an earlier step.
    outcome.SentenceCount = 0;
    outcome.TransferCount = 0;
    outcome.OwnState = csEmpty;
    outcome.Invalidated = 0;
    const std::uint8_t p = ValidProcessor(step.Processor);
    const bool access = step.Operation == opRead || step.Operation == opWrite;
    if (access) {
        // Read before the operation changes the line, since this state decides hit, miss and
        // upgrade. For an evict or a clear it stays csEmpty.
        outcome.OwnState = Caches[p][FindLine(p, step.Block)].State;
    }
    // A clear has no block of its own; 0 makes ObserveBlock pass over every line.
    const std::uint8_t block = step.Operation != opClear ? step.Block : 0;
    outcome.Before = ObserveBlock(block).States;
    // Only a write invalidates other copies.
    const bool write = step.Operation == opWrite;
    const std::uint8_t copiesBefore = write ? ValidCopiesElsewhere(p, step.Block) : 0;

    runningStep = &step;
    runningOutcome = &outcome;
    Operate(step);
    ShowEveryTransfer(outcome);
    // The pointers refer to the caller's objects, so they must not outlive this call.
    runningStep = nullptr;
    runningOutcome = nullptr;
    outcome.After = ObserveBlock(block).States;

    if (write) {
        const std::uint8_t copiesAfter = ValidCopiesElsewhere(p, step.Block);
        // The comparison keeps the unsigned result from wrapping. With 3 valid copies before and 0
        // after, 3 were invalidated.
        outcome.Invalidated = copiesBefore > copiesAfter ? copiesBefore - copiesAfter : 0;
    }
}

BlockExpect ObserveBlock(std::uint8_t block) {
    BlockExpect seen{block, {}};
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        std::uint8_t& state = seen.States[p - 1];
        for (std::uint8_t e = 1; e <= LineCount && block != 0 && Caches[p][e].Block != 0; ++e) {
            if (Caches[p][e].Block == block && (state == csEmpty || IsValid(Caches[p][e].State))) {
                state = Caches[p][e].State;
            }
        }
    }
    return seen;
}

CachesExpect ObserveCaches() {
    CachesExpect seen{};
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        CacheExpect& cache = seen.Caches[p - 1];
        // Lines fill from entry 1 and the first empty one ends them, so Count never passes
        // LineCount.
        for (std::uint8_t e = 1; e <= LineCount && Caches[p][e].Block != 0; ++e) {
            cache.Lines[cache.Count++] = Caches[p][e];
        }
    }
    return seen;
}

BusExpect BusOf(const StepOutcome& outcome) {
    BusExpect bus{};
    for (std::uint8_t i = 0; i < outcome.TransferCount && i < QueueCapacity; ++i) {
        const Transfer& shown = outcome.Transfers[i];
        // Only the two caches are kept; the block is dropped, as an expect of the bus does not
        // name it.
        bus.Transfers[bus.Count++] = {shown.WriteFromCache, shown.ReadIntoCache};
    }
    return bus;
}

bool WroteBack(const StepOutcome& outcome) {
    for (std::uint8_t i = 0; i < outcome.TransferCount && i < QueueCapacity; ++i) {
        // A line sent from cache to cache also leaves a cache, but does not count as written back.
        if (KindOf(outcome.Transfers[i]) == TransferKind::WriteBack) {
            return true;
        }
    }
    return false;
}
