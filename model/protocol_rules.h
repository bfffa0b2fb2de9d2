// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every rule by which one step changes the caches, one id each: the rows of
// the protocols' read and write tables and of their eviction tables
// (mesi_table.h, msi_table.h, moesi_table.h). 0 names no rule. Each id has its
// reason in words, one row of rule_reasons.cpp, so a rule and its explanation
// are changed together. MSI and MOESI share MESI's rules where they act alike.
#pragma once

#include <cstdint>

// MESI's reads: a hit changes nothing; a miss reads the block from memory.
inline constexpr std::uint8_t ruleReadHitModified = 1;
inline constexpr std::uint8_t ruleReadHitExclusive = 2;
inline constexpr std::uint8_t ruleReadHitShared = 3;
inline constexpr std::uint8_t ruleReadMissNoCopy = 4; // no valid copy anywhere: E
inline constexpr std::uint8_t ruleReadMissClean = 5;  // E or S copies elsewhere: all S
inline constexpr std::uint8_t ruleReadMissDirty = 6;  // the Modified owner writes back: both S

// MESI's writes: the requester ends Modified, every other copy Invalid.
inline constexpr std::uint8_t ruleWriteHitModified = 7;
inline constexpr std::uint8_t ruleWriteHitExclusive = 8;
inline constexpr std::uint8_t ruleWriteHitShared = 9; // the upgrade: no data moves
inline constexpr std::uint8_t ruleWriteMissNoCopy = 10;
inline constexpr std::uint8_t ruleWriteMissClean = 11;
inline constexpr std::uint8_t ruleWriteMissDirty = 12; // the Modified owner writes back first

// MESI's evictions, by the state of the removed line.
inline constexpr std::uint8_t ruleEvictNotHeld = 13;
inline constexpr std::uint8_t ruleEvictModified = 14; // written back to memory
inline constexpr std::uint8_t ruleEvictExclusive = 15;
inline constexpr std::uint8_t ruleEvictSharedLastTwo = 16; // the other copy becomes E
inline constexpr std::uint8_t ruleEvictShared = 17;        // the other copies stay S
inline constexpr std::uint8_t ruleEvictInvalid = 18;

// MSI, which has no E.
inline constexpr std::uint8_t ruleReadMissNoCopyShared = 19; // no valid copy anywhere: S
inline constexpr std::uint8_t ruleEvictSharedStays = 20;     // every other copy stays S

// MOESI: an owner in M or O sends the block to a cache that misses, cache to
// cache, and memory stays out of date while the owner lives.
inline constexpr std::uint8_t ruleReadHitOwned = 21;
inline constexpr std::uint8_t ruleReadMissModifiedOwner = 22;  // M sends and becomes O; reader S
inline constexpr std::uint8_t ruleReadMissOwnedOwner = 23;     // O sends and stays O; reader S
inline constexpr std::uint8_t ruleWriteHitOwned = 24;          // the upgrade: no data moves
inline constexpr std::uint8_t ruleWriteMissModifiedOwner = 25; // M sends and becomes I
inline constexpr std::uint8_t ruleWriteMissOwnedOwner = 26;    // O sends; every other copy I
inline constexpr std::uint8_t ruleEvictOwned = 27;             // written back; S copies stay S
inline constexpr std::uint8_t ruleEvictOwnedLastShared = 28;   // written back; the one S becomes E
inline constexpr std::uint8_t ruleEvictSharedBesideOwner = 29; // the O copy stays O

inline constexpr std::uint8_t RuleCount = 29;

// Whether a step under the rule writes the block from a cache back to memory
// (the transfer «запись из кэш»).
constexpr bool RuleWritesBack(std::uint8_t rule) {
    return rule == ruleReadMissDirty || rule == ruleWriteMissDirty || rule == ruleEvictModified ||
           rule == ruleEvictOwned || rule == ruleEvictOwnedLastShared;
}

// Whether a step under the rule sends the block from the owner's cache into
// the requester's, memory left as it is (the transfer «из кэш… в кэш…»).
constexpr bool RuleSendsCacheToCache(std::uint8_t rule) {
    return rule == ruleReadMissModifiedOwner || rule == ruleReadMissOwnedOwner ||
           rule == ruleWriteMissModifiedOwner || rule == ruleWriteMissOwnedOwner;
}
