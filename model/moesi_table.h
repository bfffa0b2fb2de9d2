// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// MOESI, one row per transition: MESI with an owner that answers for a dirty
// block (the five states of Sweazey and Smith's class of protocols), played in
// this program's ways (mesi_table.h).
//
// The owner is the cache that holds the block Modified or Owned, wherever it
// stands among the copies. A miss that finds it is served by the owner cache
// to cache, with no write-back: a reader leaves the owner Owned (a Modified
// one becomes O) and takes the block Shared; a writer leaves it Invalid, and
// every other copy too. Memory stays out of date until the owner's line is
// removed, which writes it back. A write hit on O is an upgrade, as on S.
// Where a removal leaves one Shared copy alone it becomes E; an Owned copy
// left alone stays O. Every other row is MESI's.
#pragma once

#include "mesi_table.h"
#include "protocol_rules.h"
#include "protocol_table.h"
#include "table_checks.h"

// clang-format off
inline constexpr AccessRow MoesiAccess[] = {
    MesiAccessRow(ruleReadHitModified),
    MesiAccessRow(ruleReadHitExclusive),
    MesiAccessRow(ruleReadHitShared),
    MesiAccessRow(ruleReadMissNoCopy),
    MesiAccessRow(ruleReadMissClean),
    MesiAccessRow(ruleWriteHitModified),
    MesiAccessRow(ruleWriteHitExclusive),
    MesiAccessRow(ruleWriteHitShared),
    MesiAccessRow(ruleWriteMissNoCopy),
    MesiAccessRow(ruleWriteMissClean),
    {.Rule = ruleReadHitOwned, .Op = Operation::Read, .Own = csOwned,
     .End = csOwned},
    {.Rule = ruleReadMissModifiedOwner, .Op = Operation::Read, .Own = csInvalid,
     .Found = Others::Dirty,
     .End = csShared, .OtherCopies = Copies::OwnerOwns, .Traffic = Bus::CacheToCache,
     .Changes = {Change::PlaceLine, Change::OwnerOwns}, .Logged = Sentence::R3},
    {.Rule = ruleReadMissOwnedOwner, .Op = Operation::Read, .Own = csInvalid,
     .Found = Others::Owned,
     .End = csShared, .Traffic = Bus::CacheToCache,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::R3},
    {.Rule = ruleWriteHitOwned, .Op = Operation::Write, .Own = csOwned,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::Upgrade,
     .Changes = {Change::InvalidateCopies, Change::PlaceLine}, .Logged = Sentence::W3},
    {.Rule = ruleWriteMissModifiedOwner, .Op = Operation::Write, .Own = csInvalid,
     .Found = Others::Dirty,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::CacheToCache,
     .Changes = {Change::InvalidateCopies, Change::PlaceLine}, .Logged = Sentence::W4},
    {.Rule = ruleWriteMissOwnedOwner, .Op = Operation::Write, .Own = csInvalid,
     .Found = Others::Owned,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::CacheToCache,
     .Changes = {Change::InvalidateCopies, Change::PlaceLine}, .Logged = Sentence::W4},
};

inline constexpr EvictionRow MoesiEviction[] = {
    MesiEvictionRow(ruleEvictNotHeld),
    MesiEvictionRow(ruleEvictModified),
    MesiEvictionRow(ruleEvictExclusive),
    MesiEvictionRow(ruleEvictSharedLastTwo),
    MesiEvictionRow(ruleEvictShared),
    MesiEvictionRow(ruleEvictInvalid),
    {.Rule = ruleEvictOwned, .Own = csOwned, .Left = Remaining::Other,
     .Traffic = Bus::WriteBack},
    {.Rule = ruleEvictOwnedLastShared, .Own = csOwned, .Left = Remaining::OneShared,
     .OtherCopies = Copies::LoneExclusive, .Traffic = Bus::WriteBack},
    {.Rule = ruleEvictSharedBesideOwner, .Own = csShared, .Left = Remaining::Owner},
};
// clang-format on

inline constexpr std::uint8_t MoesiStates[] = {csModified, csOwned, csExclusive, csShared,
                                               csInvalid};

inline constexpr ProtocolTable MoesiTable =
    MakeTable("MOESI", MoesiStates, MoesiAccess, MoesiEviction);
static_assert(TableChecks(MoesiTable));
