// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What every protocol's table must hold, checked at compile time: each table
// header asserts TableChecks of its own table, so a row that breaks a rule
// stops the build at that table, naming the rule. Most checks hold for every
// protocol; those that hold only for invalidation protocols (a write ends in
// M, Invalid is a state and comes last) ask Invalidates(table) first, and
// an update protocol is held to its own (a write ends in a valid state, its
// copies stay valid).
#pragma once

#include "protocol_table.h"
#include "text.h"

#include <initializer_list>
#include <iterator>
#include <span>
#include <string_view>

namespace table_checks {

constexpr bool IsValidIn(const ProtocolTable& table, std::uint8_t state) {
    return IsValid(state) && HasState(table, state);
}

// A line state the table may hold: valid ones, M and its clean shared state
// among them, and csInvalid last where the protocol invalidates; an update
// protocol has no Invalid at all. The shared owner, the clean shared state
// and the forwarders are valid states; only a clean one forwards.
constexpr bool StatesListed(const ProtocolTable& table) {
    const std::size_t valid = table.States.size() - (Invalidates(table) ? 1 : 0);
    if (table.States.empty() || (Invalidates(table) && table.States.back() != csInvalid) ||
        !HasState(table, csModified) || !HasState(table, table.CleanShared) ||
        !IsValid(table.SharedOwner) || !IsOwner(table.SharedOwner) || !IsValid(table.CleanShared) ||
        IsOwner(table.CleanShared)) {
        return false;
    }
    for (const std::uint8_t state : table.States.first(valid)) {
        if (!IsValid(state)) {
            return false;
        }
    }
    for (const std::uint8_t state : table.Forwarders) {
        if (!IsValidIn(table, state) || IsOwner(state)) {
            return false;
        }
    }
    return true;
}

// Whether a clean copy can fail to forward: some clean state of the
// protocol is not among its forwarders (under Firefly every one forwards).
constexpr bool HasSilentCleanState(const ProtocolTable& table) {
    for (const std::uint8_t state : table.States) {
        if (IsValid(state) && !IsOwner(state) && !HasState(table.Forwarders, state)) {
            return true;
        }
    }
    return false;
}

// Answers the other caches can give: a shared owner only where the protocol
// has one, a forwarder only where it has forwarders, clean copies that do not
// forward only where some do not.
constexpr bool AnswerOccurs(const ProtocolTable& table, Others found) {
    return found != Others::NotAsked &&
           (found != Others::Owned || HasState(table, table.SharedOwner)) &&
           (found != Others::Forwarded || !table.Forwarders.empty()) &&
           (found != Others::Clean || HasSilentCleanState(table));
}

constexpr std::uint8_t AccessRows(const ProtocolTable& table, Operation op, std::uint8_t own,
                                  Others found) {
    std::uint8_t rows = 0;
    for (const AccessRow& row : table.Access) {
        rows += row.Op == op && row.Own == own && row.Found == found ? 1 : 0;
    }
    return rows;
}

// A miss (csInvalid) always asks the other caches and has a row for each
// answer that can occur. A hit on a state of the protocol has one row that
// does not ask, or, where its outcome depends on the others (an update
// protocol's write), no such row and one for each answer but a Modified copy
// (which stands alone), another owner beside an owner, and an owner or
// forwarder the protocol lacks. No row is for a key that cannot occur.
constexpr bool EveryAccessKeyHasExactlyOneRow(const ProtocolTable& table) {
    for (const Operation op : {Operation::Read, Operation::Write}) {
        for (std::uint8_t own = 0; own < StateCodeCount; ++own) {
            const bool miss = own == csInvalid;
            const bool hit = !miss && IsValidIn(table, own);
            const std::uint8_t unasked = AccessRows(table, op, own, Others::NotAsked);
            bool answered = true;
            bool none = true;
            for (std::uint8_t answer = 1; answer < OthersCount; ++answer) {
                const auto found = static_cast<Others>(answer);
                const bool occurs =
                    AnswerOccurs(table, found) &&
                    (miss || (found != Others::Dirty && (found != Others::Owned || !IsOwner(own))));
                const std::uint8_t rows = AccessRows(table, op, own, found);
                answered = answered && rows == (occurs ? 1 : 0);
                none = none && rows == 0;
            }
            const bool fits = miss  ? unasked == 0 && answered
                              : hit ? (unasked == 1 && none) || (unasked == 0 && answered)
                                    : unasked == 0 && none;
            if (!fits) {
                return false;
            }
        }
    }
    return true;
}

// The removed line can be absent, Invalid where the protocol invalidates, or
// in any state of the protocol.
constexpr bool VictimOccurs(const ProtocolTable& table, std::uint8_t own) {
    return own == csEmpty || (own == csInvalid && Invalidates(table)) || IsValidIn(table, own);
}

// What the other caches can hold beside the removed line, when asked: only
// beside a line that shares (a clean shared copy, a forwarder, the shared
// owner) can copies remain, and only beside a clean one the shared owner.
constexpr bool RemainingOccurs(const ProtocolTable& table, std::uint8_t own, Remaining left) {
    const bool clean = own == table.CleanShared || HasState(table.Forwarders, own);
    if (!clean && own != table.SharedOwner) {
        return false;
    }
    return left != Remaining::Owner || (clean && HasState(table, table.SharedOwner));
}

constexpr std::uint8_t EvictionRows(const ProtocolTable& table, std::uint8_t own, Remaining left) {
    std::uint8_t rows = 0;
    for (const EvictionRow& row : table.Eviction) {
        rows += row.Own == own && row.Left == left ? 1 : 0;
    }
    return rows;
}

// Each removed line's state has either one row that does not ask, or one row
// for each answer that can occur; no row is for a key that cannot.
constexpr bool EveryEvictionKeyHasExactlyOneRow(const ProtocolTable& table) {
    for (std::uint8_t own = 0; own < StateCodeCount; ++own) {
        const std::uint8_t unasked = EvictionRows(table, own, Remaining::NotAsked);
        bool answered = true;
        bool none = true;
        for (std::uint8_t answer = 1; answer < RemainingCount; ++answer) {
            const auto left = static_cast<Remaining>(answer);
            const std::uint8_t rows = EvictionRows(table, own, left);
            answered = answered && rows == (RemainingOccurs(table, own, left) ? 1 : 0);
            none = none && rows == 0;
        }
        const bool oneRow = unasked == 1 && none;
        const bool oneRowAnAnswer = unasked == 0 && answered && !none;
        if (VictimOccurs(table, own) ? !(oneRow || oneRowAnAnswer) : (unasked != 0 || !none)) {
            return false;
        }
    }
    return true;
}

// Rows in the order of their rule ids, read and write rows before evictions,
// so that a table reads as its header lists its rules.
constexpr bool RowsInRuleOrder(const ProtocolTable& table) {
    std::uint8_t last = 0;
    for (const AccessRow& row : table.Access) {
        if (row.Rule <= last) {
            return false;
        }
        last = row.Rule;
    }
    last = 0;
    for (const EvictionRow& row : table.Eviction) {
        if (row.Rule <= last) {
            return false;
        }
        last = row.Rule;
    }
    return true;
}

// A reason that fits the room of the text it is put into; a placeholder's
// digit takes less room than the placeholder.
constexpr bool Said(std::string_view reason) {
    return !reason.empty() && reason.size() <= Text::Room;
}

constexpr bool EveryRowHasItsReason(const ProtocolTable& table) {
    for (const AccessRow& row : table.Access) {
        if (!Said(row.Reason)) {
            return false;
        }
    }
    for (const EvictionRow& row : table.Eviction) {
        if (!Said(row.Reason)) {
            return false;
        }
    }
    return true;
}

// A name a template can write after include: small Latin letters and digits
// in words joined by single hyphens ("evict-s-last-two").
constexpr bool Named(std::string_view name) {
    if (name.empty() || name.front() == '-' || name.back() == '-') {
        return false;
    }
    char last = '\0';
    for (const char c : name) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if ((!word && c != '-') || (c == '-' && last == '-')) {
            return false;
        }
        last = c;
    }
    return true;
}

constexpr bool EveryRowHasItsName(const ProtocolTable& table) {
    for (const AccessRow& row : table.Access) {
        if (!Named(row.Name)) {
            return false;
        }
    }
    for (const EvictionRow& row : table.Eviction) {
        if (!Named(row.Name)) {
            return false;
        }
    }
    return true;
}

// Each row of the registered tables, by its rule and name, to `take`; it
// returns false to stop.
template <typename Take>
constexpr bool EachNamedRow(std::span<const ProtocolTable* const> tables, Take take) {
    for (const ProtocolTable* table : tables) {
        for (const AccessRow& row : table->Access) {
            if (!take(row.Rule, row.Name)) {
                return false;
            }
        }
        for (const EvictionRow& row : table->Eviction) {
            if (!take(row.Rule, row.Name)) {
                return false;
            }
        }
    }
    return true;
}

// A template names a rule whatever protocol it is under, so across the
// registered tables a name is one rule's and a rule, however many tables
// reuse its row, has one name.
constexpr bool NamesAreOneRulesEach(std::span<const ProtocolTable* const> tables) {
    return EachNamedRow(tables, [&](std::uint8_t rule, std::string_view name) {
        return EachNamedRow(tables, [&](std::uint8_t other, std::string_view its) {
            return other == rule || its != name;
        });
    });
}

constexpr bool EachRuleKeepsOneName(std::span<const ProtocolTable* const> tables) {
    return EachNamedRow(tables, [&](std::uint8_t rule, std::string_view name) {
        return EachNamedRow(tables, [&](std::uint8_t other, std::string_view its) {
            return other != rule || its == name;
        });
    });
}

constexpr bool MovesData(Bus traffic) {
    return traffic == Bus::Read || traffic == Bus::ReadForOwnership ||
           traffic == Bus::FlushThenRead || traffic == Bus::CacheToCache ||
           traffic == Bus::CacheToCacheWritingBack;
}

// A hit moves no data; a miss reads the block, from its owner where one
// holds it (memory is out of date then), or from the forwarder that answers,
// else from memory. Only a write updates other copies. A step ends in a
// state of the protocol; under an invalidation protocol a write ends in M.
constexpr bool TrafficAsTheKeySays(const ProtocolTable& table) {
    for (const AccessRow& row : table.Access) {
        const bool hit = row.Own != csInvalid;
        const bool owner = row.Found == Others::Dirty || row.Found == Others::Owned;
        const bool sender = owner || row.Found == Others::Forwarded;
        const bool fromOwner = row.Traffic == Bus::FlushThenRead ||
                               row.Traffic == Bus::CacheToCache ||
                               row.Traffic == Bus::CacheToCacheWritingBack;
        const bool flushes =
            row.Traffic == Bus::FlushThenRead || row.Traffic == Bus::CacheToCacheWritingBack;
        const bool ends =
            IsValidIn(table, row.End) &&
            (row.Op == Operation::Read || !Invalidates(table) || row.End == csModified);
        if (hit == MovesData(row.Traffic) ||
            (row.Traffic == Bus::Upgrade && row.Op != Operation::Write) ||
            row.Traffic == Bus::WriteBack || (MovesData(row.Traffic) && sender != fromOwner) ||
            (flushes && !owner) || (row.Updates != Update::None && row.Op != Operation::Write) ||
            !ends) {
            return false;
        }
    }
    return true;
}

// A line that memory is out of date for leaves only by a write-back, and a
// removal puts nothing else on the bus.
constexpr bool EvictionsWriteBackWhatIsDirty(const ProtocolTable& table) {
    for (const EvictionRow& row : table.Eviction) {
        const bool dirty = IsOwner(row.Own);
        if (dirty != (row.Traffic == Bus::WriteBack) ||
            (row.Traffic != Bus::None && row.Traffic != Bus::WriteBack)) {
            return false;
        }
    }
    return true;
}

constexpr std::uint8_t ChangeAt(const AccessRow& row, Change change) {
    for (std::uint8_t i = 0; i < std::size(row.Changes); ++i) {
        if (row.Changes[i] == change) {
            return i + 1;
        }
    }
    return 0;
}

// The changes do what the outcome says, and in the order that keeps the new line:
// the copies are invalidated before it is placed, and shared after. Only a
// Modified owner found by a read becomes Owned, where the protocol has O.
constexpr bool ChangesMatchOutcomes(const ProtocolTable& table) {
    for (const AccessRow& row : table.Access) {
        const std::uint8_t invalidate = ChangeAt(row, Change::InvalidateCopies);
        const std::uint8_t place = ChangeAt(row, Change::PlaceLine);
        const std::uint8_t share = ChangeAt(row, Change::ShareCopies);
        const bool changesOwn = place != 0 || ChangeAt(row, Change::UpgradeOwnLine) != 0;
        const bool owns = row.OtherCopies == Copies::OwnerOwns;
        const bool become = row.OtherCopies == Copies::Become;
        const bool sends = row.OtherCopies == Copies::SenderShares;
        if ((row.OtherCopies == Copies::Invalid) != (invalidate != 0) ||
            (row.OtherCopies == Copies::Shared) != (share != 0) ||
            owns != (ChangeAt(row, Change::OwnerOwns) != 0) ||
            (owns && (row.Found != Others::Dirty || !HasState(table, table.SharedOwner))) ||
            become != (ChangeAt(row, Change::OthersBecome) != 0) ||
            become != (row.OthersBecome != csEmpty) ||
            (become && !IsValidIn(table, row.OthersBecome)) ||
            sends != (ChangeAt(row, Change::SenderShares) != 0) ||
            (sends && row.Found != Others::Forwarded) || row.OtherCopies == Copies::LoneExclusive ||
            (row.End != row.Own) != changesOwn ||
            (invalidate != 0 && place != 0 && invalidate > place) ||
            (share != 0 && share < place)) {
            return false;
        }
    }
    return true;
}

// A sentence for every step that changes a cache, and it tells where the
// block came from: memory, memory after the owner's write-back, or the owner.
constexpr Sentence SentenceFor(const AccessRow& row) {
    const bool read = row.Op == Operation::Read;
    switch (row.Traffic) {
    case Bus::Read:
    case Bus::ReadForOwnership:
        return read ? Sentence::R1 : Sentence::W1;
    case Bus::FlushThenRead:
        return read ? Sentence::R2 : Sentence::W2;
    case Bus::CacheToCache:
        return read ? Sentence::R3 : Sentence::W4;
    case Bus::CacheToCacheWritingBack:
        return read ? Sentence::R4 : Sentence::W5;
    default:
        return row.End != row.Own ? Sentence::W3 : Sentence::None;
    }
}

constexpr bool SentencesTellTheTraffic(const ProtocolTable& table) {
    for (const AccessRow& row : table.Access) {
        if (row.Logged != SentenceFor(row)) {
            return false;
        }
    }
    return true;
}

// This program's own way: where the protocol has E, a removal that leaves one
// Shared copy alone makes it Exclusive; nothing else changes another copy.
constexpr bool EvictionsAsTheProgramDoes(const ProtocolTable& table) {
    for (const EvictionRow& row : table.Eviction) {
        const bool lone = row.Left == Remaining::OneShared && HasState(table, csExclusive);
        if (lone != (row.OtherCopies == Copies::LoneExclusive) ||
            (row.OtherCopies != Copies::Unchanged && row.OtherCopies != Copies::LoneExclusive)) {
            return false;
        }
    }
    return true;
}

// Never defined: a table that breaks a check calls the function named after
// it, so the compiler names the broken check where the table asserts.
void TableStatesAreNotItsOwnWithInvalidLast();
void ReadOrWriteWouldMatchNoRowOrTwo();
void EvictionWouldMatchNoRowOrTwo();
void RowsAndTheirRuleIdsDisagree();
void RowMovesDataWhereItsKeySaysNotOrFromTheWrongPlace();
void EvictionOfADirtyLineWritesNothingBackOrAnotherOneDoes();
void RowHasNoReasonOrOneTooLongForItsText();
void RowHasNoNameATemplateCanWrite();
void TwoRulesShareAName();
void OneRuleHasTwoNamesInTwoTables();
void RowChangesDisagreeWithItsOutcome();
void RowSentenceDoesNotTellWhereTheBlockCameFrom();
void EvictionChangesTheCopiesLeftOtherwiseThanThisProgramDoes();

} // namespace table_checks

// Every check on the table; each table header asserts it of its own table.
consteval bool TableChecks(const ProtocolTable& table) {
    using namespace table_checks;
    if (!StatesListed(table)) {
        TableStatesAreNotItsOwnWithInvalidLast();
    }
    if (!EveryAccessKeyHasExactlyOneRow(table)) {
        ReadOrWriteWouldMatchNoRowOrTwo();
    }
    if (!EveryEvictionKeyHasExactlyOneRow(table)) {
        EvictionWouldMatchNoRowOrTwo();
    }
    if (!RowsInRuleOrder(table)) {
        RowsAndTheirRuleIdsDisagree();
    }
    if (!TrafficAsTheKeySays(table)) {
        RowMovesDataWhereItsKeySaysNotOrFromTheWrongPlace();
    }
    if (!EvictionsWriteBackWhatIsDirty(table)) {
        EvictionOfADirtyLineWritesNothingBackOrAnotherOneDoes();
    }
    if (!EveryRowHasItsReason(table)) {
        RowHasNoReasonOrOneTooLongForItsText();
    }
    if (!EveryRowHasItsName(table)) {
        RowHasNoNameATemplateCanWrite();
    }
    if (!ChangesMatchOutcomes(table)) {
        RowChangesDisagreeWithItsOutcome();
    }
    if (!SentencesTellTheTraffic(table)) {
        RowSentenceDoesNotTellWhereTheBlockCameFrom();
    }
    if (!EvictionsAsTheProgramDoes(table)) {
        EvictionChangesTheCopiesLeftOtherwiseThanThisProgramDoes();
    }
    return true;
}

// The checks across the registered list (protocol.h asserts them of it): a
// rule's name finds one rule whatever the protocol.
consteval bool ListChecks(std::span<const ProtocolTable* const> tables) {
    using namespace table_checks;
    if (!NamesAreOneRulesEach(tables)) {
        TwoRulesShareAName();
    }
    if (!EachRuleKeepsOneName(tables)) {
        OneRuleHasTwoNamesInTwoTables();
    }
    return true;
}
