// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// MESI, one row per transition.
//
// The table is the processor side of the four-state write-back invalidation
// protocol (MESI, the Illinois protocol of Papamarcos and Patel) as the
// textbooks tabulate it, e.g. Culler, Singh and Gupta, "Parallel Computer
// Architecture": for each processor read (PrRd) or write (PrWr), the
// requester's own state and what the other caches hold, the requester's end
// state, what becomes of the other copies, and the bus transaction (BusRd,
// BusRdX, BusUpgr, and Flush by the Modified owner). An absent line counts as
// Invalid.
//
// Where this program differs from that table:
// - There is no cache-to-cache transfer: memory always sends the block. A miss
//   that finds a Modified copy has the owner write it back to memory first;
//   both transfers are shown, the write-back first.
// - An upgrade (a write hit on Shared) moves no data and is shown as no
//   transfer. The requester's Shared line is invalidated with the others and
//   the Modified line placed afresh, so it may land on an earlier Invalid line
//   and leave the old one behind as Invalid.
// - Removing one of the last two Shared copies makes the other one Exclusive;
//   the textbook leaves it Shared.
//
// MSI and MOESI (msi_table.h, moesi_table.h) take the rows they share from here.
#pragma once

#include "protocol_rules.h"
#include "protocol_table.h"
#include "table_checks.h"

// clang-format off
inline constexpr AccessRow MesiAccess[] = {
    {.Rule = ruleReadHitModified, .Op = Operation::Read, .Own = csModified,
     .End = csModified},
    {.Rule = ruleReadHitExclusive, .Op = Operation::Read, .Own = csExclusive,
     .End = csExclusive},
    {.Rule = ruleReadHitShared, .Op = Operation::Read, .Own = csShared,
     .End = csShared},
    {.Rule = ruleReadMissNoCopy, .Op = Operation::Read, .Own = csInvalid, .Found = Others::NoCopy,
     .End = csExclusive, .Traffic = Bus::Read,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::R1},
    {.Rule = ruleReadMissClean, .Op = Operation::Read, .Own = csInvalid, .Found = Others::Clean,
     .End = csShared, .OtherCopies = Copies::Shared, .Traffic = Bus::Read,
     .Changes = {Change::PlaceLine, Change::ShareCopies}, .Logged = Sentence::R1},
    {.Rule = ruleReadMissDirty, .Op = Operation::Read, .Own = csInvalid, .Found = Others::Dirty,
     .End = csShared, .OtherCopies = Copies::Shared, .Traffic = Bus::FlushThenRead,
     .Changes = {Change::PlaceLine, Change::ShareCopies}, .Logged = Sentence::R2},

    {.Rule = ruleWriteHitModified, .Op = Operation::Write, .Own = csModified,
     .End = csModified},
    {.Rule = ruleWriteHitExclusive, .Op = Operation::Write, .Own = csExclusive,
     .End = csModified, .Traffic = Bus::None,
     .Changes = {Change::UpgradeOwnLine}, .Logged = Sentence::W3},
    {.Rule = ruleWriteHitShared, .Op = Operation::Write, .Own = csShared,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::Upgrade,
     .Changes = {Change::InvalidateCopies, Change::PlaceLine}, .Logged = Sentence::W3},
    {.Rule = ruleWriteMissNoCopy, .Op = Operation::Write, .Own = csInvalid, .Found = Others::NoCopy,
     .End = csModified, .Traffic = Bus::ReadForOwnership,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::W1},
    {.Rule = ruleWriteMissClean, .Op = Operation::Write, .Own = csInvalid, .Found = Others::Clean,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::ReadForOwnership,
     .Changes = {Change::InvalidateCopies, Change::PlaceLine}, .Logged = Sentence::W1},
    {.Rule = ruleWriteMissDirty, .Op = Operation::Write, .Own = csInvalid, .Found = Others::Dirty,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::FlushThenRead,
     .Changes = {Change::InvalidateCopies, Change::PlaceLine}, .Logged = Sentence::W2},
};

inline constexpr EvictionRow MesiEviction[] = {
    {.Rule = ruleEvictNotHeld, .Own = csEmpty},
    {.Rule = ruleEvictModified, .Own = csModified, .Traffic = Bus::WriteBack},
    {.Rule = ruleEvictExclusive, .Own = csExclusive},
    {.Rule = ruleEvictSharedLastTwo, .Own = csShared, .Left = Remaining::OneShared,
     .OtherCopies = Copies::LoneExclusive},
    {.Rule = ruleEvictShared, .Own = csShared, .Left = Remaining::Other},
    {.Rule = ruleEvictInvalid, .Own = csInvalid},
};
// clang-format on

inline constexpr std::uint8_t MesiStates[] = {csModified, csExclusive, csShared, csInvalid};

inline constexpr ProtocolTable MesiTable = MakeTable("MESI", MesiStates, MesiAccess, MesiEviction);
static_assert(TableChecks(MesiTable));

// Never defined: a table that takes a rule MESI has no row for calls it.
void MesiHasNoRowForTheRule();

// MESI's row of the rule, for the tables that share it.
constexpr AccessRow MesiAccessRow(std::uint8_t rule) {
    for (const AccessRow& row : MesiAccess) {
        if (row.Rule == rule) {
            return row;
        }
    }
    MesiHasNoRowForTheRule();
    return {};
}

constexpr EvictionRow MesiEvictionRow(std::uint8_t rule) {
    for (const EvictionRow& row : MesiEviction) {
        if (row.Rule == rule) {
            return row;
        }
    }
    MesiHasNoRowForTheRule();
    return {};
}
