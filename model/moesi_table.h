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
#include "protocol_table.h"
#include "table_checks.h"

// The rule ids of MOESI's own rows.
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
     .End = csOwned,
     .Name = "read-hit-o",
     .Reason = "Блок уже есть в кэше процессора{p} в O: чтение из своего кэша ничего не меняет"},
    {.Rule = ruleReadMissModifiedOwner, .Op = Operation::Read, .Own = csInvalid,
     .Found = Others::Dirty,
     .End = csShared, .OtherCopies = Copies::OwnerOwns, .Traffic = Bus::CacheToCache,
     .Changes = {Change::PlaceLine, Change::OwnerOwns}, .Logged = Sentence::R3,
     .Name = "read-miss-modified-owner",
     .Reason = "Блок был в M у процессора{o}: процессор{o} передаёт его в кэш процессора{p}, "
               "минуя ОП; его копия — O, новая — S"},
    {.Rule = ruleReadMissOwnedOwner, .Op = Operation::Read, .Own = csInvalid,
     .Found = Others::Owned,
     .End = csShared, .Traffic = Bus::CacheToCache,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::R3,
     .Name = "read-miss-owned-owner",
     .Reason = "Блок в O у процессора{o}: процессор{o} передаёт его в кэш процессора{p}, минуя "
               "ОП, и остаётся O; новая копия — S"},
    {.Rule = ruleWriteHitOwned, .Op = Operation::Write, .Own = csOwned,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::Upgrade,
     .Changes = {Change::InvalidateCopies, Change::PlaceLine}, .Logged = Sentence::W3,
     .Name = "write-hit-o",
     .Reason = "Блок был в O у процессора{p}: другие копии становятся I, его копия — M; данные по "
               "шине не передаются"},
    {.Rule = ruleWriteMissModifiedOwner, .Op = Operation::Write, .Own = csInvalid,
     .Found = Others::Dirty,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::CacheToCache,
     .Changes = {Change::InvalidateCopies, Change::PlaceLine}, .Logged = Sentence::W4,
     .Name = "write-miss-modified-owner",
     .Reason = "Блок был в M у процессора{o}: процессор{o} передаёт его в кэш процессора{p}, "
               "минуя ОП; его копия — I, новая — M"},
    {.Rule = ruleWriteMissOwnedOwner, .Op = Operation::Write, .Own = csInvalid,
     .Found = Others::Owned,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::CacheToCache,
     .Changes = {Change::InvalidateCopies, Change::PlaceLine}, .Logged = Sentence::W4,
     .Name = "write-miss-owned-owner",
     .Reason = "Блок был в O у процессора{o}: процессор{o} передаёт его в кэш процессора{p}, "
               "минуя ОП; другие копии — I, новая — M"},
};

inline constexpr EvictionRow MoesiEviction[] = {
    MesiEvictionRow(ruleEvictNotHeld),
    MesiEvictionRow(ruleEvictModified),
    MesiEvictionRow(ruleEvictExclusive),
    MesiEvictionRow(ruleEvictSharedLastTwo),
    MesiEvictionRow(ruleEvictShared),
    MesiEvictionRow(ruleEvictInvalid),
    {.Rule = ruleEvictOwned, .Own = csOwned, .Left = Remaining::Other,
     .Traffic = Bus::WriteBack,
     .Name = "evict-o",
     .Reason = "Блок был в O у процессора{p}: перед удалением процессор{p} записывает его в ОП; "
               "копии в S, если есть, остаются S"},
    {.Rule = ruleEvictOwnedLastShared, .Own = csOwned, .Left = Remaining::OneShared,
     .OtherCopies = Copies::LoneExclusive, .Traffic = Bus::WriteBack,
     .Name = "evict-o-last-shared",
     .Reason = "Блок был в O у процессора{p}: перед удалением процессор{p} записывает его в ОП; "
               "последняя копия в S становится E"},
    {.Rule = ruleEvictSharedBesideOwner, .Own = csShared, .Left = Remaining::Owner,
     .Name = "evict-s-beside-owner",
     .Reason = "Блок был в S у процессора{p}, а в другом кэше — в O: его копия удаляется, "
               "владелец остаётся в O"},
};
// clang-format on

// What the window's tips say of MOESI (teaching_tips.cpp).
inline constexpr ProtocolTips MoesiTips = {
    .States = "M — блок изменён и есть только здесь; O — блок изменён, память устарела, а копии "
              "S могут быть и в других кэшах: этот кэш сам передаёт блок тем, кто его читает; E "
              "— единственная копия, равная памяти; S — копии есть и в других кэшах; I — копия "
              "устарела",
    .Clear = "Удаляет из кэша выбранного процессора все блоки по одному, сверху вниз; изменённые "
             "(M и O) при этом записываются в память.",
    .Read = "Чтение: блок попадает в кэш выбранного процессора как E, если других копий нет, "
            "иначе как S вместе с ними; если у другого кэша копия M или O, он сам передаёт блок, "
            "без записи в память, и его копия становится O.",
    .Write = "Запись: блок в кэше выбранного процессора становится M, а его копии в других кэшах "
             "— I; копию M или O другой кэш сам передаёт, без записи в память.",
    .Evict = "Удаление: щелчок по блоку убирает его из кэша выбранного процессора, изменённый (M "
             "или O) — с записью в память. Если после этого у блока остаётся одна копия S, она "
             "становится E.",
    .Sent = ", «из кэш1 в кэш3» — кэш процессора1 сам передаёт блок в кэш процессора3",
};

inline constexpr std::uint8_t MoesiStates[] = {csModified, csOwned, csExclusive, csShared,
                                               csInvalid};

inline constexpr ProtocolTable MoesiTable =
    MakeTable("MOESI", "moesi", MoesiTips, MoesiStates, MoesiAccess, MoesiEviction);
static_assert(TableChecks(MoesiTable));
