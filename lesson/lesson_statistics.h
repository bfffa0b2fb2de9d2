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
};

struct BusStatistics {
    // "чтение в кэш": a block sent from memory.
    std::uint64_t MemoryReads;
    // "запись из кэш": a Modified or Owned line sent to memory.
    std::uint64_t WriteBacks;
    // "из кэш3 в кэш1": an owner's line sent to a cache that missed on it.
    std::uint64_t CacheToCache;
    // Writes on a Shared or Owned line: copies invalidated, no data moved.
    std::uint64_t Upgrades;
};

// Every transaction on the bus: each transfer and each upgrade.
std::uint64_t BusTransactions(const BusStatistics& bus);

// Whether the step was a write on a Shared or Owned line of its own: an
// upgrade, which moves no data.
bool IsUpgrade(const LessonStep& step, const StepResult& outcome);

struct LessonStatistics {
    std::array<ProcessorStatistics, ProcessorCount> Processors; // index 0 is processor 1
    BusStatistics Bus;
};

void CountStep(LessonStatistics& statistics, const LessonStep& step, const StepResult& outcome);
