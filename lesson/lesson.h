// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The plain data of a lesson: the steps a teacher writes down and the
// predictions (expect lines) checked between them.
#pragma once

#include "cache_table.h"

#include <array>
#include <cstdint>
#include <vector>

// What one step does, as the window's operation buttons and «Очистить кэш» do it.
inline constexpr std::uint8_t opRead = 1;
inline constexpr std::uint8_t opWrite = 2;
inline constexpr std::uint8_t opEvict = 3; // the window's «Удаление» with a block button
inline constexpr std::uint8_t opClear = 4; // «Очистить кэш»: every line of the processor

struct LessonStep {
    std::uint8_t Processor; // 1..ProcessorCount
    std::uint8_t Operation; // opRead..opClear
    std::uint8_t Block;     // 1..BlockCount; 0 for opClear
};

// A prediction for one block: the state of its line in each cache (the cs*
// codes; csEmpty where the cache holds no line of it).
struct BlockExpect {
    std::uint8_t Block;
    std::array<std::uint8_t, ProcessorCount> States;
};

// A prediction of all four caches, line by line, as their memos show them.
struct CacheExpect {
    std::uint8_t Count; // lines 1..Count are held; the rest are empty
    std::array<CacheLine, LineCount> Lines;
};
struct CachesExpect {
    std::array<CacheExpect, ProcessorCount> Caches; // index 0 is processor 1
};

bool operator==(const CacheExpect& a, const CacheExpect& b);
bool operator==(const CachesExpect& a, const CachesExpect& b);
bool operator==(const BlockExpect& a, const BlockExpect& b);
bool operator==(const LessonStep& a, const LessonStep& b);

enum class ItemKind : std::uint8_t { Step, ExpectCaches, ExpectBlock };

// One meaningful line of a lesson file; only the member its kind names is set.
struct LessonItem {
    ItemKind Kind;
    std::uint32_t Line; // 1-based, in the file
    LessonStep Step;
    CachesExpect Caches;
    BlockExpect Block;
};

struct Lesson {
    std::vector<LessonItem> Items;
};
