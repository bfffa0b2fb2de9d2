// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// MESIF, one row per transition: MESI with F, the forwarder (Hum and
// Goodman's protocol, as Intel's processors use it), played in this
// program's ways (mesi_table.h).
//
// Of the clean copies of a block at most one is F or E, and that one answers
// a read miss cache to cache, then becomes S; the reader becomes F, so the
// newest reader forwards. With only S copies left (the F was removed) memory
// sends and the reader becomes F again. A miss on a Modified copy is MESI's,
// but the reader ends F. A write that finds F or E takes the block from it
// cache to cache and invalidates every other copy; a write hit on F is an
// upgrade, as on S. A removal that leaves one clean copy alone, S or F, makes
// it E. Every other row is MESI's.
#pragma once

#include "mesi_table.h"
#include "protocol_table.h"
#include "table_checks.h"

// The rule ids of MESIF's own rows.
inline constexpr std::uint8_t ruleReadHitForward = 30;
inline constexpr std::uint8_t ruleReadMissForwarded = 31;    // F or E sends and becomes S; reader F
inline constexpr std::uint8_t ruleReadMissSharedOnly = 32;   // memory sends; the reader F
inline constexpr std::uint8_t ruleReadMissDirtyForward = 33; // as MESI's, but the reader F
inline constexpr std::uint8_t ruleWriteHitForward = 34;      // the upgrade: no data moves
inline constexpr std::uint8_t ruleWriteMissForwarded = 35;   // F or E sends; every other copy I
inline constexpr std::uint8_t ruleEvictSharedAmongCopies =
    36;                                                     // the other copies, F among them, stay
inline constexpr std::uint8_t ruleEvictForwardLastTwo = 37; // the one copy left becomes E
inline constexpr std::uint8_t ruleEvictForward = 38;        // no write-back; no F left

// clang-format off
inline constexpr AccessRow MesifAccess[] = {
    MesiAccessRow(ruleReadHitModified),
    MesiAccessRow(ruleReadHitExclusive),
    MesiAccessRow(ruleReadHitShared),
    MesiAccessRow(ruleReadMissNoCopy),
    MesiAccessRow(ruleWriteHitModified),
    MesiAccessRow(ruleWriteHitExclusive),
    MesiAccessRow(ruleWriteHitShared),
    MesiAccessRow(ruleWriteMissNoCopy),
    MesiAccessRow(ruleWriteMissClean),
    MesiAccessRow(ruleWriteMissDirty),
    {.Rule = ruleReadHitForward, .Op = Operation::Read, .Own = csForward,
     .End = csForward,
     .Name = "read-hit-f",
     .Reason = "Блок уже есть в кэше процессора{p} в F: чтение из своего кэша ничего не меняет"},
    {.Rule = ruleReadMissForwarded, .Op = Operation::Read, .Own = csInvalid,
     .Found = Others::Forwarded,
     .End = csForward, .OtherCopies = Copies::SenderShares, .Traffic = Bus::CacheToCache,
     .Changes = {Change::PlaceLine, Change::SenderShares}, .Logged = Sentence::R3,
     .Name = "read-miss-forwarder",
     .Reason = "Блок в F или E у процессора{o}: процессор{o} передаёт его в кэш процессора{p}, "
               "минуя ОП; его копия — S, новая — F"},
    {.Rule = ruleReadMissSharedOnly, .Op = Operation::Read, .Own = csInvalid,
     .Found = Others::Clean,
     .End = csForward, .Traffic = Bus::Read,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::R1,
     .Name = "read-miss-shared-only",
     .Reason = "Блок есть в других кэшах только в S, копии в F нет: процессор{p} читает его из ОП, "
               "его копия — F"},
    {.Rule = ruleReadMissDirtyForward, .Op = Operation::Read, .Own = csInvalid,
     .Found = Others::Dirty,
     .End = csForward, .OtherCopies = Copies::Become, .OthersBecome = csShared,
     .Traffic = Bus::FlushThenRead,
     .Changes = {Change::PlaceLine, Change::OthersBecome}, .Logged = Sentence::R2,
     .Name = "read-miss-modified-copy-f",
     .Reason = "Блок был в M у процессора{o}: процессор{o} сначала записывает блок в ОП; его "
               "копия — S, новая — F"},
    {.Rule = ruleWriteHitForward, .Op = Operation::Write, .Own = csForward,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::Upgrade,
     .Changes = {Change::InvalidateCopies, Change::PlaceLine}, .Logged = Sentence::W3,
     .Name = "write-hit-f",
     .Reason = "Блок был в F у процессора{p}: другие копии становятся I, его копия — M; данные по "
               "шине не передаются"},
    {.Rule = ruleWriteMissForwarded, .Op = Operation::Write, .Own = csInvalid,
     .Found = Others::Forwarded,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::CacheToCache,
     .Changes = {Change::InvalidateCopies, Change::PlaceLine}, .Logged = Sentence::W4,
     .Name = "write-miss-forwarder",
     .Reason = "Блок в F или E у процессора{o}: процессор{o} передаёт его в кэш процессора{p}, "
               "минуя ОП; другие копии — I, новая — M"},
};

inline constexpr EvictionRow MesifEviction[] = {
    MesiEvictionRow(ruleEvictNotHeld),
    MesiEvictionRow(ruleEvictModified),
    MesiEvictionRow(ruleEvictExclusive),
    MesiEvictionRow(ruleEvictSharedLastTwo),
    MesiEvictionRow(ruleEvictInvalid),
    {.Rule = ruleEvictSharedAmongCopies, .Own = csShared, .Left = Remaining::Other,
     .Name = "evict-s-among-copies",
     .Reason = "Блок был в S у процессора{p} и ещё в нескольких кэшах: его копия удаляется, "
               "остальные не меняются"},
    {.Rule = ruleEvictForwardLastTwo, .Own = csForward, .Left = Remaining::OneShared,
     .OtherCopies = Copies::LoneExclusive,
     .Name = "evict-f-last-two",
     .Reason = "Блок был в F у процессора{p} и ещё в одном кэше: та копия остаётся единственной и "
               "становится E"},
    {.Rule = ruleEvictForward, .Own = csForward, .Left = Remaining::Other,
     .Name = "evict-f",
     .Reason = "Блок был в F у процессора{p}: копия чистая и просто удаляется; копии в S "
               "остаются, читать их будут из ОП"},
};
// clang-format on

inline constexpr ProtocolTips MesifTips = {
    .States = "M — блок изменён и есть только здесь; E — единственная копия, равная памяти; S — "
              "копии есть и в других кэшах; F — одна из чистых копий, которая сама передаёт блок "
              "тем, кто его читает; I — копия устарела",
    .Clear = "Удаляет из кэша выбранного процессора все блоки по одному, сверху вниз; изменённые "
             "(M) при этом записываются в память.",
    .Read = "Чтение: блок попадает в кэш выбранного процессора как E, если других копий нет, "
            "иначе как F; копию F или E другой кэш сам передаёт и становится S.",
    .Write = "Запись: блок в кэше выбранного процессора становится M, а его копии в других кэшах "
             "— I; копию F или E другой кэш сам передаёт, изменённую (M) сначала записывает в "
             "память.",
    .Evict = "Удаление: щелчок по блоку убирает его из кэша выбранного процессора, изменённый "
             "(M) — с записью в память. Если после этого у блока остаётся одна копия, S или F, "
             "она становится E.",
    .Sent = ", «из кэш1 в кэш3» — кэш процессора1 сам передаёт блок в кэш процессора3",
};

inline constexpr std::uint8_t MesifStates[] = {csModified, csExclusive, csShared, csForward,
                                               csInvalid};
inline constexpr std::uint8_t MesifForwarders[] = {csForward, csExclusive};

inline constexpr ProtocolTable MesifTable = MakeTable("MESIF", "mesif", MesifTips, MesifStates,
                                                      MesifAccess, MesifEviction, MesifForwarders);
static_assert(TableChecks(MesifTable));
