// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every rule by which one step changes the caches, one id each: the rows of
// the read and write table (block_access.cpp) and the cases of an eviction
// (block_eviction.cpp). 0 names no rule. Each id has its reason in words, one
// row of rule_reasons.cpp, so a rule and its explanation are changed together.
#pragma once

#include <cstdint>

// Reads: a hit changes nothing; a miss reads the block from memory.
inline constexpr std::uint8_t ruleReadHitModified = 1;
inline constexpr std::uint8_t ruleReadHitExclusive = 2;
inline constexpr std::uint8_t ruleReadHitShared = 3;
inline constexpr std::uint8_t ruleReadMissNoCopy = 4; // no valid copy anywhere: E
inline constexpr std::uint8_t ruleReadMissClean = 5;  // E or S copies elsewhere: all S
inline constexpr std::uint8_t ruleReadMissDirty = 6;  // the Modified owner writes back: both S

// Writes: the requester ends Modified, every other copy Invalid.
inline constexpr std::uint8_t ruleWriteHitModified = 7;
inline constexpr std::uint8_t ruleWriteHitExclusive = 8;
inline constexpr std::uint8_t ruleWriteHitShared = 9; // the upgrade: no data moves
inline constexpr std::uint8_t ruleWriteMissNoCopy = 10;
inline constexpr std::uint8_t ruleWriteMissClean = 11;
inline constexpr std::uint8_t ruleWriteMissDirty = 12; // the Modified owner writes back first

// Evictions, by the state of the removed line.
inline constexpr std::uint8_t ruleEvictNotHeld = 13;
inline constexpr std::uint8_t ruleEvictModified = 14; // written back to memory
inline constexpr std::uint8_t ruleEvictExclusive = 15;
inline constexpr std::uint8_t ruleEvictSharedLastTwo = 16; // the other copy becomes E
inline constexpr std::uint8_t ruleEvictShared = 17;        // the other copies stay S
inline constexpr std::uint8_t ruleEvictInvalid = 18;

inline constexpr std::uint8_t RuleCount = 18;

// Whether a step under the rule writes the block from a cache back to memory
// (the transfer «запись из кэш»).
constexpr bool RuleWritesBack(std::uint8_t rule) {
    return rule == ruleReadMissDirty || rule == ruleWriteMissDirty || rule == ruleEvictModified;
}
