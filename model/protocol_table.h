// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The shape of a protocol's table: its states, one row per read or write
// transition, one row per case of an eviction, and the index by which the
// step (step.cpp) finds a step's row in one look whatever the protocol. Each
// protocol is such a table (mesi_table.h, msi_table.h, moesi_table.h),
// registered in protocol.h and checked at compile time by table_checks.h.
//
// A row's key says when it applies: the operation or the removal, the
// requester's own state, and, where its own state does not decide, what the
// other caches hold. Its outcome says what becomes of every copy, what the
// bus carries, and, for a read or write, the changes the step makes in order,
// the sentence it logs, the rule's name and the reason in words.
//
// Where a new protocol needs a word these lack: a new answer about the other
// caches goes last in Others (ClassifyOthers in step.cpp gives it), a new fate
// of the copies in Copies and Change (RunChange), a new bus transaction in Bus
// (QueueTraffic) or Update, a new sentence in Sentence (SentenceText), each
// with its case in table_checks.h, which says for which protocols it holds; a
// new state goes into cache_table.h with its letter.
#pragma once

#include "cache_table.h"

#include <cstdint>
#include <span>
#include <string_view>

enum class Operation : std::uint8_t { Read, Write };

// What the other caches hold of the block (FindOwner over them): a miss
// always asks; a hit asks only where its row says (an update protocol's
// write, which depends on whether other copies exist), else NotAsked.
enum class Others : std::uint8_t {
    NotAsked,  // a hit that does not look
    NoCopy,    // no valid copy anywhere else: FindOwner gave 0 or 4
    Clean,     // clean copies and no owner, none of them a forwarder
    Dirty,     // a Modified copy
    Owned,     // an owner beside which copies may stand, O or Sm, with or without them
    Forwarded, // no owner, and a clean copy in one of the table's Forwarders, which answers
};
inline constexpr std::uint8_t OthersCount = 6;

// What an eviction leaves of the block in the other caches; asked only by the
// rows of a removed line whose state alone does not decide.
enum class Remaining : std::uint8_t {
    NotAsked,
    OneShared, // exactly one other valid copy, a clean one: CleanShared or a forwarder
    Owner,     // a copy in the table's SharedOwner state, with or without others
    Other,     // no valid copy, or several clean ones
};
inline constexpr std::uint8_t RemainingCount = 4;

// What becomes of the valid copies in the other caches.
enum class Copies : std::uint8_t {
    Unchanged,
    Shared,        // every one becomes S
    Invalid,       // every one becomes I
    OwnerOwns,     // the Modified owner's becomes the table's SharedOwner (O, Sm); the others stay
    LoneExclusive, // an eviction's: the one clean shared copy left becomes E
    Become,        // every one takes the row's OthersBecome, and stays valid (an update's)
    SenderShares,  // the forwarder that sent the block takes the table's CleanShared
};

// The bus transaction, and what the transfer queue shows of it.
enum class Bus : std::uint8_t {
    None,             // served by the requester's cache; nothing queued
    Read,             // BusRd: memory sends the block; one read queued
    ReadForOwnership, // BusRdX: memory sends the block, every other copy goes; one read
    Upgrade,          // BusUpgr: the other copies go, no data moves; nothing queued
    FlushThenRead,    // the Modified owner writes back, then memory sends; write-back, read
    CacheToCache,     // the owner's or forwarder's cache sends the block; one transfer
    WriteBack,        // an eviction's Flush: the removed line goes to memory; one write-back
    // The Modified owner's cache sends the block, and memory takes it from the
    // bus as it goes (Firefly): one write-back and one transfer, one transaction.
    CacheToCacheWritingBack,
};

// A write's word sent over the bus to every other valid copy, which stays
// valid, after the block has come as Traffic says: one update queued, whether
// or not another copy is there to take it, as a cache cannot know. The step
// logs a sentence of its own for it, after the row's, naming the caches that
// took the word and whether memory did.
enum class Update : std::uint8_t {
    None,
    Copies,          // to the other copies only: memory stays out of date (Dragon)
    CopiesAndMemory, // to memory too (Firefly)
};

// A read's or write's cache changes, run in the order listed; they come
// before the transfers are queued and the sentence is logged.
enum class Change : std::uint8_t {
    None,
    InvalidateCopies, // SetCopiesState(block, csInvalid): every valid copy, the own one too
    PlaceLine,        // PlaceLine(requester, End, block)
    UpgradeOwnLine,   // the requester's own line takes End in place
    ShareCopies,      // SetCopiesState(block, csShared): every valid copy, the new line too
    OwnerOwns,        // the owner's Modified line becomes the table's SharedOwner
    OthersBecome,     // every other valid copy takes the row's OthersBecome
    SenderShares,     // the forwarder's line becomes the table's CleanShared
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
    R4, // the owner's cache sent it into the requester's and wrote it back to memory
    W5, // the same, and it was modified in the requester's cache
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
    std::uint8_t OthersBecome = csEmpty; // for Copies::Become
    Bus Traffic = Bus::None;
    Update Updates = Update::None;
    Change Changes[3] = {};
    Sentence Logged = Sentence::None;
    // The rule's name as a template includes it ("read-miss-modified-copy"):
    // the course's, kept whatever id the rule has, so templates outlive changes
    // to the tables; a reused row keeps it.
    std::string_view Name;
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
    std::string_view Name;   // as a read's or write's
    std::string_view Reason; // as a read's or write's
};

// What the window's tips say of a protocol: what each letter means, and what
// a clear, a read, a write and a removal do; Sent, where the protocol sends
// cache to cache, the block buttons' tip's words on that transfer's caption.
struct ProtocolTips {
    std::string_view States = {};
    std::string_view Clear = {};
    std::string_view Read = {};
    std::string_view Write = {};
    std::string_view Evict = {};
    std::string_view Sent = {};
};

struct ProtocolTable {
    std::string_view Name; // as the window and the reports show it: "MESI"
    std::string_view Key;  // as an option or a lesson names it: "mesi"
    ProtocolTips Tips;
    // Its line states; an invalidation protocol's end in csInvalid, an update
    // protocol has none and its copies are updated instead.
    std::span<const std::uint8_t> States;
    std::span<const AccessRow> Access;
    std::span<const EvictionRow> Eviction;
    // The clean states whose copy answers a read cache to cache (MESIF's F
    // and E); none in most protocols.
    std::span<const std::uint8_t> Forwarders;
    // The owner that copies may stand beside, and the clean shared state.
    std::uint8_t SharedOwner;
    std::uint8_t CleanShared;
    // The row of each key, counted from 1; 0 where no row has the key.
    std::uint8_t AccessAt[2][StateCodeCount][OthersCount];
    std::uint8_t EvictionAt[StateCodeCount][RemainingCount];
};

// The table with its index; a key that two rows share keeps its first row,
// and the checks refuse the table.
constexpr ProtocolTable
MakeTable(std::string_view name, std::string_view key, const ProtocolTips& tips,
          std::span<const std::uint8_t> states, std::span<const AccessRow> access,
          std::span<const EvictionRow> eviction, std::span<const std::uint8_t> forwarders = {},
          std::uint8_t sharedOwner = csOwned, std::uint8_t cleanShared = csShared) {
    ProtocolTable table{name,       key,         tips,        states, access, eviction,
                        forwarders, sharedOwner, cleanShared, {},     {}};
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

constexpr bool HasState(std::span<const std::uint8_t> states, std::uint8_t state) {
    for (const std::uint8_t own : states) {
        if (own == state) {
            return true;
        }
    }
    return false;
}

constexpr bool HasState(const ProtocolTable& table, std::uint8_t state) {
    return HasState(table.States, state);
}

// Whether the protocol invalidates other copies on a write (it has I), or
// updates them.
constexpr bool Invalidates(const ProtocolTable& table) {
    return HasState(table, csInvalid);
}

// Whether a write under the table may send its word to the other copies.
constexpr bool UpdatesCopies(const ProtocolTable& table) {
    for (const AccessRow& row : table.Access) {
        if (row.Updates != Update::None) {
            return true;
        }
    }
    return false;
}

// Whether a miss under the table may be served by another cache.
constexpr bool SendsCacheToCache(const ProtocolTable& table) {
    for (const AccessRow& row : table.Access) {
        if (row.Traffic == Bus::CacheToCache || row.Traffic == Bus::CacheToCacheWritingBack) {
            return true;
        }
    }
    return false;
}
