// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The four processors' caches and the lookups over them.
//
// Every number here is one unsigned byte. "Not found" is 0: line index 0 and
// processor 0 name nothing, and entry 0 of every row is an always-empty guard,
// so reading the state of a line that was not found gives csEmpty.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr std::uint8_t ProcessorCount = 4; // processors 1..4
inline constexpr std::uint8_t LineCount = 12;     // lines 1..12 of each cache
inline constexpr std::uint8_t BlockCount = 12;    // memory blocks 1..12

// Line state codes.
inline constexpr std::uint8_t csEmpty = 0;     // the entry holds nothing; its Block is 0
inline constexpr std::uint8_t csModified = 1;  // the only valid copy; memory is out of date
inline constexpr std::uint8_t csExclusive = 2; // the only valid copy; equal to memory
inline constexpr std::uint8_t csShared = 3;    // one of one or more valid copies; equal to memory
inline constexpr std::uint8_t csInvalid = 4;   // a stale copy; the line still names its block
// The owner of a block that is out of date in memory while Shared copies of it
// may stand beside (MOESI): it sends the block to a cache that misses on it.
inline constexpr std::uint8_t csOwned = 5;
// Of the clean copies of a block, the one that answers a read cache to cache
// (MESIF's forwarder).
inline constexpr std::uint8_t csForward = 6;
// An update protocol's shared copies (Dragon): Sc clean or not the owner, Sm
// the owner, for which memory is out of date. Copies are updated on a write,
// never invalidated.
inline constexpr std::uint8_t csSharedClean = 7;
inline constexpr std::uint8_t csSharedModified = 8;
inline constexpr std::uint8_t StateCodeCount = 9; // csEmpty..csSharedModified

struct CacheLine {
    std::uint8_t State;
    std::uint8_t Block; // 0 when the entry is empty
};

// Row 0 is unused so that a processor number indexes its own row. Entries 0
// and LineCount + 1 of every row are guards that always hold {csEmpty, 0}:
// entry 0 answers for "line 0", and the last one is what line 12 takes when an
// eviction closes the gap above it.
inline constexpr std::uint8_t EntryCount = LineCount + 2;
using CacheRows = CacheLine[ProcessorCount + 1][EntryCount];

// The caches of the machine the window plays (played_machine.h).
extern CacheRows& Caches;

// Every state but csEmpty and csInvalid: Modified, Owned, Exclusive, Shared,
// and the forwarder's and update protocols' states.
constexpr bool IsValid(std::uint8_t state) {
    return state != csEmpty && state != csInvalid && state < StateCodeCount;
}

// A copy memory is out of date for, which answers for the block: M, O or Sm.
constexpr bool IsOwner(std::uint8_t state) {
    return state == csModified || state == csOwned || state == csSharedModified;
}

// The processor itself when it is 1..4; otherwise the last one, which is what
// the window's processor group answers when none of its buttons is checked.
std::uint8_t ValidProcessor(std::uint8_t processor);

// "M", "O", "E", "S", "I", "F", "Sc" or "Sm"; empty for any other code.
std::string_view StateLetter(std::uint8_t state);

// Each lookup below works on the caches it is given; the form without them,
// on the window's (Caches).

// Sets every entry of every row, guards included, to {csEmpty, 0}.
void ResetCaches(CacheRows& caches);
void ResetCaches();

// The first line of the processor's cache that holds the block, in any state; 0 if none.
std::uint8_t FindLine(const CacheRows& caches, std::uint8_t processor, std::uint8_t block);
std::uint8_t FindLine(std::uint8_t processor, std::uint8_t block);

// Looks for the block in all caches, lowest processor first, only at the first
// line of each cache that holds it. Returns the state (1..3) of the first valid
// copy, with its processor and line; 4 when only invalid copies exist; 0 when
// no cache holds the block. The outputs are set only for 1..3.
std::uint8_t FindInAllCaches(const CacheRows& caches, std::uint8_t block, std::uint8_t& processor,
                             std::uint8_t& line);
std::uint8_t FindInAllCaches(std::uint8_t block, std::uint8_t& processor, std::uint8_t& line);

// Looks for the block's owner, the copy in M, O or Sm (IsOwner), in all
// caches wherever it stands, at the first line of each cache that holds the
// block. Returns its state with its processor and line; with no owner, the
// state of the first valid copy, lowest processor first; 4 when only invalid
// copies exist; 0 when no cache holds the block. The outputs are set only for
// a valid copy. While an Exclusive or Modified copy stands alone, this
// answers as FindInAllCaches does. The cache of processor `except` (0 for
// none) is not looked at: a step asks of the other caches.
std::uint8_t FindOwner(const CacheRows& caches, std::uint8_t block, std::uint8_t& processor,
                       std::uint8_t& line, std::uint8_t except = 0);
std::uint8_t FindOwner(std::uint8_t block, std::uint8_t& processor, std::uint8_t& line);

// Whether all twelve lines of the processor's cache hold a block.
bool IsFull(const CacheRows& caches, std::uint8_t processor);
bool IsFull(std::uint8_t processor);

// The lines of all caches that hold the block in the state.
std::uint8_t CountCopies(const CacheRows& caches, std::uint8_t block, std::uint8_t state);
std::uint8_t CountCopies(std::uint8_t block, std::uint8_t state);

// The lines of all caches that hold the block in each state, indexed by state
// code, in one pass; codes past csOwned are not counted.
void CountStates(const CacheRows& caches, std::uint8_t block,
                 std::uint8_t (&counts)[StateCodeCount]);
void CountStates(std::uint8_t block, std::uint8_t (&counts)[StateCodeCount]);

// Writes {state, block} into the first empty or invalid line of the processor.
// A cache whose twelve lines are all valid is left as it is.
void PlaceLine(CacheRows& caches, std::uint8_t processor, std::uint8_t state, std::uint8_t block);
void PlaceLine(std::uint8_t processor, std::uint8_t state, std::uint8_t block);

// Gives the state to every valid line that holds the block, in all caches but
// that of processor `except` (0 for none).
void SetCopiesState(CacheRows& caches, std::uint8_t block, std::uint8_t state,
                    std::uint8_t except = 0);
void SetCopiesState(std::uint8_t block, std::uint8_t state);

// The block's state in each cache (index 0 is processor 1), csEmpty where a
// cache holds no line of it. A cache that holds it twice (an Invalid line
// left above a valid one) answers by its valid line.
using BlockStateRow = std::array<std::uint8_t, ProcessorCount>;
BlockStateRow BlockStates(const CacheRows& caches, std::uint8_t block);
