// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson_statistics.h"

#include "protocol_rules.h"

// Sums only the counters of moved data. Upgrades and Transactions stay out: an upgrade moves none,
// and a transaction may cover several transfers.
std::uint64_t BusTransfers(const BusStatistics& bus) {
    return bus.MemoryReads + bus.WriteBacks + bus.CacheToCache + bus.Updates;
}

bool IsUpgrade(const LessonStep& step, const StepResult& outcome) {
    // The bound is tested before the index, so a rule number above RuleCount gives false instead
    // of reading past the table.
    return step.Operation == opWrite && outcome.Rule <= RuleCount && RuleUpgrades[outcome.Rule];
}

// Only adds to the counters, which have no initializers of their own, so the statistics must be
// zeroed before the first step. An eviction or a clear skips the hit and miss block but still
// counts its transactions and transfers.
void CountStep(LessonStatistics& statistics, const LessonStep& step, const StepResult& outcome) {
    const std::uint8_t p = ValidProcessor(step.Processor);
    ProcessorStatistics& own = statistics.Processors[p - 1];
    if (step.Operation == opRead || step.Operation == opWrite) {
        ++(step.Operation == opRead ? own.Reads : own.Writes);
        ++(IsValid(outcome.OwnState) ? own.Hits : own.Misses);
        own.Invalidated += InvalidatedCopies(outcome);
        for (const std::uint8_t part : outcome.Parts) {
            own.Updates += (part & partUpdated) != 0 ? 1 : 0;
        }
        statistics.Bus.Upgrades += IsUpgrade(step, outcome) ? 1 : 0;
    }
    const auto transactions = [](std::uint8_t rule) {
        return rule <= RuleCount ? RuleTransactions[rule] : 0;
    };
    statistics.Bus.Transactions += transactions(outcome.Rule);
    // Each removed line has a rule of its own, whose transactions come on top of the step's.
    for (std::uint8_t i = 0; i < outcome.RemovalCount; ++i) {
        statistics.Bus.Transactions += transactions(outcome.Removals[i].Rule);
    }
    for (std::uint8_t i = 0; i < outcome.TransferCount; ++i) {
        const Transfer& shown = outcome.Transfers[i];
        switch (KindOf(shown)) {
        case TransferKind::WriteBack:
            ++statistics.Bus.WriteBacks;
            ++statistics.Processors[ValidProcessor(shown.WriteFromCache) - 1].WriteBacks;
            break;
        case TransferKind::MemoryRead:
            ++statistics.Bus.MemoryReads;
            break;
        case TransferKind::CacheToCache: // neither a memory read nor a write-back
            ++statistics.Bus.CacheToCache;
            ++statistics.Processors[ValidProcessor(shown.WriteFromCache) - 1].CacheToCache;
            break;
        case TransferKind::Update:
            // Counted once per transfer: a write whose data reaches two caches adds 2 to
            // own.Updates through Parts, but its one update transfer adds 1 here.
            ++statistics.Bus.Updates;
            break;
        case TransferKind::None:
            break;
        }
    }
}
