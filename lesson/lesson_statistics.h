// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a lesson's steps added up to, per processor and on the bus.
#pragma once

#include "lesson.h"
#include "step_effect.h"

#include <array>
#include <cstdint>

struct ProcessorStatistics {
    std::uint64_t Reads;
    std::uint64_t Writes;
    std::uint64_t Hits;   // reads and writes that found a valid own line (M, O, E or S)
    std::uint64_t Misses; // reads and writes that found none, or only an Invalid one
    // Its Modified or Owned lines written back to memory: on their removal,
    // or when another processor's miss found them Modified.
    std::uint64_t WriteBacks;
    // Its Modified or Owned lines sent into another processor's cache, which
    // missed on them.
    std::uint64_t CacheToCache;
    // Valid copies in the other caches that its writes made Invalid.
    std::uint64_t Invalidated;
    // Valid copies in the other caches that took its writes' new data.
    std::uint64_t Updates;
};

struct BusStatistics {
    // "чтение в кэш": a block sent from memory.
    std::uint64_t MemoryReads;
    // "запись из кэш": a Modified or Owned line sent to memory.
    std::uint64_t WriteBacks;
    // "из кэш3 в кэш1": an owner's line sent to a cache that missed on it.
    std::uint64_t CacheToCache;
    // Writes on a Shared, Owned or Forward line: copies invalidated, no data moved.
    std::uint64_t Upgrades;
    // "из кэш1 во все": a write's new data sent to the other copies.
    std::uint64_t Updates;
    // Transactions as the textbooks count them (RuleTransactions): a miss
    // the owner answers is one, whatever transfers the window shows of it.
    std::uint64_t Transactions;
};

// Every transfer on the bus, data moved: reads, write-backs, blocks sent
// cache to cache, updates.
std::uint64_t BusTransfers(const BusStatistics& bus);

// Whether the step was an upgrade, a write that sent the other copies away
// and moved no data.
bool IsUpgrade(const LessonStep& step, const StepResult& outcome);

struct LessonStatistics {
    std::array<ProcessorStatistics, ProcessorCount> Processors; // index 0 is processor 1
    BusStatistics Bus;
};

void CountStep(LessonStatistics& statistics, const LessonStep& step, const StepResult& outcome);
