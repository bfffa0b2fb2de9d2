// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The plain data of a lesson: the steps a teacher writes down and the
// predictions (expect lines) checked between them.
#pragma once

#include "cache_table.h"
#include "transfer_queue.h"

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

// One bus transfer as a lesson states it, its block the step's: "W3", a
// write-back from cache 3 to memory; "R1", a read from memory into cache 1;
// "C1>2", the block sent from cache 1 into cache 2 (both columns set), where
// the protocol has an owner answer a miss. The columns are the queue's.
struct BusTransfer {
    std::uint8_t WriteFromCache; // the cache that sends: to memory, or to ReadIntoCache
    std::uint8_t ReadIntoCache;  // the cache that receives: from memory, or from WriteFromCache
};
// A prediction of the transfers of one step, in the order the window shows them.
struct BusExpect {
    std::uint8_t Count; // 0: the step moves nothing over the bus
    std::array<BusTransfer, QueueCapacity> Transfers;
};

bool operator==(const CacheExpect& a, const CacheExpect& b);
bool operator==(const CachesExpect& a, const CachesExpect& b);
bool operator==(const BlockExpect& a, const BlockExpect& b);
bool operator==(const LessonStep& a, const LessonStep& b);
bool operator==(const BusTransfer& a, const BusTransfer& b);
bool operator==(const BusExpect& a, const BusExpect& b);

// The expects after a step are about that step: the caches and a block as it
// leaves them, whether it wrote back and what it moved over the bus.
enum class ItemKind : std::uint8_t {
    Step,
    ExpectCaches,
    ExpectBlock,
    ExpectWriteBack,
    ExpectBus,
};

// One meaningful line of a lesson file; only the member its kind names is set.
struct LessonItem {
    ItemKind Kind;
    std::uint32_t Line; // 1-based, in the file
    LessonStep Step;
    CachesExpect Caches;
    BlockExpect Block;
    bool WriteBack; // ExpectWriteBack: the step wrote a block from a cache to memory
    BusExpect Bus;
};

// The same kind, line and the member the kind names.
bool operator==(const LessonItem& a, const LessonItem& b);

struct Lesson {
    std::vector<LessonItem> Items;
    std::uint8_t Protocol = 0; // its protocol line's (protocol.h); 0 when it has none
};
