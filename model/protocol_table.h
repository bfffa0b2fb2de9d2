// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The shape of a protocol's table: its states, one row per read or write
// transition, one row per case of an eviction, and the index by which the
// procedures (block_access.cpp, block_eviction.cpp) find a step's row in one
// look whatever the protocol. Each protocol is such a table (mesi_table.h,
// msi_table.h, moesi_table.h), checked at compile time by table_checks.h.
//
// A row's key says when it applies: the operation or the removal, the
// requester's own state, and, where its own state does not decide, what the
// other caches hold. Its outcome says what becomes of every copy, what the
// bus carries, and, for a read or write, the changes the procedure makes in
// order and the sentence it logs.
#pragma once

#include "cache_table.h"

#include <cstdint>
#include <span>
#include <string_view>

enum class Operation : std::uint8_t { Read, Write };

// What a miss finds in the other caches (FindOwner); a hit does not look.
enum class Others : std::uint8_t {
    NotAsked, // a hit
    NoCopy,   // no valid copy anywhere: FindOwner gave 0 or 4
    Clean,    // Exclusive or Shared copies, no owner
    Dirty,    // a Modified copy
    Owned,    // an Owned copy, with or without Shared ones
};
inline constexpr std::uint8_t OthersCount = 5;

// What an eviction leaves of the block in the other caches; asked only by the
// rows of a removed line whose state alone does not decide.
enum class Remaining : std::uint8_t {
    NotAsked,
    OneShared, // exactly one other copy, Shared, and no Owned one
    Owner,     // an Owned copy, with or without Shared ones
    Other,     // no valid copy, or several Shared ones
};
inline constexpr std::uint8_t RemainingCount = 4;

// What becomes of the valid copies in the other caches.
enum class Copies : std::uint8_t {
    Unchanged,
    Shared,        // every one becomes S
    Invalid,       // every one becomes I
    OwnerOwns,     // the Modified owner's becomes O; the others stay
    LoneExclusive, // an eviction's: the one Shared copy left becomes E
};

// The bus transaction, and what the transfer queue shows of it.
enum class Bus : std::uint8_t {
    None,             // served by the requester's cache; nothing queued
    Read,             // BusRd: memory sends the block; one read queued
    ReadForOwnership, // BusRdX: memory sends the block, every other copy goes; one read
    Upgrade,          // BusUpgr: the other copies go, no data moves; nothing queued
    FlushThenRead,    // the Modified owner writes back, then memory sends; write-back, read
    CacheToCache,     // the owner's cache sends the block, memory keeps its copy; one transfer
    WriteBack,        // an eviction's Flush: the removed line goes to memory; one write-back
};

// A read's or write's cache changes, run in the order listed; they come
// before the transfers are queued and the sentence is logged.
enum class Change : std::uint8_t {
    None,
    InvalidateCopies, // SetCopiesState(block, csInvalid): every valid copy, the own one too
    PlaceLine,        // PlaceLine(requester, End, block)
    UpgradeOwnLine,   // the requester's own line takes End in place
    ShareCopies,      // SetCopiesState(block, csShared): every valid copy, the new line too
    OwnerOwns,        // the owner's Modified line becomes Owned
};

enum class Sentence : std::uint8_t {
    None,
    R1, // the block was read into the requester's cache
    R2, // the owner wrote it back, then it was read into the requester's cache
    R3, // the owner's cache sent it into the requester's
    W1, // the block was read into the requester's cache and modified
    W2, // the owner wrote it back, then it was read into the requester's cache and modified
    W3, // the block was modified in the requester's cache
    W4, // the owner's cache sent it into the requester's, where it was modified
};

struct AccessRow {
    std::uint8_t Rule; // its id in protocol_rules.h
    // The key.
    Operation Op;
    std::uint8_t Own; // a valid state of the protocol, or csInvalid for a miss
    Others Found = Others::NotAsked;
    // The outcome.
    std::uint8_t End; // the requester's state afterwards
    Copies OtherCopies = Copies::Unchanged;
    Bus Traffic = Bus::None;
    Change Changes[2] = {};
    Sentence Logged = Sentence::None;
    // Why, in one Russian sentence: "{p}" stands for the requester, "{o}" for
    // the owner (rule_reasons.h).
    std::string_view Reason;
};

// Every removal of a held line logs "Из кэша процессора… удалён блок №…" and
// closes the gap; the row says what else happens.
struct EvictionRow {
    std::uint8_t Rule;
    // The key.
    std::uint8_t Own; // the removed line's state; csEmpty when the cache holds no line of the block
    Remaining Left = Remaining::NotAsked;
    // The outcome, before the line goes.
    Copies OtherCopies = Copies::Unchanged;
    Bus Traffic = Bus::None;
    std::string_view Reason; // as a read's or write's
};

struct ProtocolTable {
    std::string_view Name;                // as the window and the reports show it: "MESI"
    std::string_view Key;                 // as an option or a lesson names it: "mesi"
    std::span<const std::uint8_t> States; // its line states, csInvalid last
    std::span<const AccessRow> Access;
    std::span<const EvictionRow> Eviction;
    // The row of each key, counted from 1; 0 where no row has the key.
    std::uint8_t AccessAt[2][StateCodeCount][OthersCount];
    std::uint8_t EvictionAt[StateCodeCount][RemainingCount];
};

// The table with its index; a key that two rows share keeps its first row,
// and the checks refuse the table.
constexpr ProtocolTable MakeTable(std::string_view name, std::string_view key,
                                  std::span<const std::uint8_t> states,
                                  std::span<const AccessRow> access,
                                  std::span<const EvictionRow> eviction) {
    ProtocolTable table{name, key, states, access, eviction, {}, {}};
    for (std::uint8_t i = 0; i < access.size(); ++i) {
        const AccessRow& row = access[i];
        std::uint8_t& at =
            table.AccessAt[static_cast<std::uint8_t>(row.Op)][row.Own % StateCodeCount]
                          [static_cast<std::uint8_t>(row.Found)];
        at = at == 0 ? static_cast<std::uint8_t>(i + 1) : at;
    }
    for (std::uint8_t i = 0; i < eviction.size(); ++i) {
        const EvictionRow& row = eviction[i];
        std::uint8_t& at =
            table.EvictionAt[row.Own % StateCodeCount][static_cast<std::uint8_t>(row.Left)];
        at = at == 0 ? static_cast<std::uint8_t>(i + 1) : at;
    }
    return table;
}

constexpr bool HasState(const ProtocolTable& table, std::uint8_t state) {
    for (const std::uint8_t own : table.States) {
        if (own == state) {
            return true;
        }
    }
    return false;
}

// Whether a miss under the table may be served by another cache.
constexpr bool SendsCacheToCache(const ProtocolTable& table) {
    for (const AccessRow& row : table.Access) {
        if (row.Traffic == Bus::CacheToCache) {
            return true;
        }
    }
    return false;
}
