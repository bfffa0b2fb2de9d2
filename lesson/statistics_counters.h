// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The counters of the statistics as the reports name them, in the order they
// give them: the batch run's text and JSON, and the comparison's table.
#pragma once

#include "lesson_statistics.h"

#include <cstdint>
#include <string_view>

// A counter member of Statistics. (Named, so that every clang-format release
// spaces it alike.)
template <typename Statistics> using CounterOf = std::uint64_t Statistics::*;

template <typename Statistics> struct Counter {
    CounterOf<Statistics> Of;
    std::string_view Words; // the text's, in Russian
    std::string_view Key;   // the JSON's
    // Counted only by a protocol that sends blocks from cache to cache, or
    // only by one that updates copies: the text of another leaves it out, as
    // it would always read 0.
    bool CacheToCache = false;
    bool Updates = false;
};

// A transfer is named as on the block's button («чтение в кэш», «запись из
// кэш»), so that the processor's reads and writes are not taken for transfers.
inline constexpr Counter<ProcessorStatistics> ProcessorCounters[] = {
    {&ProcessorStatistics::Reads, "чтений", "reads"},
    {&ProcessorStatistics::Writes, "записей", "writes"},
    {&ProcessorStatistics::Hits, "попаданий", "hits"},
    {&ProcessorStatistics::Misses, "промахов", "misses"},
    {&ProcessorStatistics::WriteBacks, "передач из кэша в ОП", "writeBacks"},
    {&ProcessorStatistics::CacheToCache, "передач из кэша в кэш", "cacheToCache", true},
    {&ProcessorStatistics::Invalidated, "аннулировано чужих копий", "invalidated"},
    {&ProcessorStatistics::Updates, "обновлено чужих копий", "updated", false, true},
};

inline constexpr Counter<BusStatistics> BusCounters[] = {
    {&BusStatistics::MemoryReads, "передач из ОП в кэш", "memoryReads"},
    {&BusStatistics::WriteBacks, "передач из кэша в ОП", "writeBacks"},
    {&BusStatistics::CacheToCache, "передач из кэша в кэш", "cacheToCache", true},
    {&BusStatistics::Upgrades, "аннулирований без передачи данных", "upgrades"},
    {&BusStatistics::Updates, "обновлений копий", "updates", false, true},
};
