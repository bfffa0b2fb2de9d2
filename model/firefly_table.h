// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Firefly, one row per transition: the update protocol of the DEC Firefly
// workstation (Thacker, Stewart and Satterthwaite), as Culler, Singh and
// Gupta tabulate it, played in this program's ways (mesi_table.h). Its states
// are written M, E and S here: the literature's Dirty, Valid-Exclusive and
// Shared.
//
// There is no Invalid, and a shared copy is always clean: a write to a shared
// block goes through to memory and to every other copy (an update), which
// stays valid; the writer stays S, or becomes E if no copy is left. Any cache
// holding the block answers a miss cache to cache; a Modified one writes the
// block back to memory as it sends it. A write miss reads the block so, then
// updates. Only M is written back on removal; one S left alone becomes E.
#pragma once

#include "mesi_table.h"
#include "protocol_table.h"
#include "table_checks.h"

// The rule ids of Firefly's own rows.
inline constexpr std::uint8_t ruleReadMissFromCopy = 57;     // a clean copy sends; all S
inline constexpr std::uint8_t ruleReadMissFromDirty = 58;    // M sends and writes back; both S
inline constexpr std::uint8_t ruleWriteHitSharedAlone = 59;  // an update to memory; the writer E
inline constexpr std::uint8_t ruleWriteHitSharedBeside = 60; // an update to memory and copies
inline constexpr std::uint8_t ruleWriteMissFromCopy = 61;    // the block cache to cache, an update
inline constexpr std::uint8_t ruleWriteMissFromDirty = 62;   // the same from M, written back

// clang-format off
inline constexpr AccessRow FireflyAccess[] = {
    MesiAccessRow(ruleReadHitModified),
    MesiAccessRow(ruleReadHitExclusive),
    MesiAccessRow(ruleReadHitShared),
    MesiAccessRow(ruleReadMissNoCopy),
    MesiAccessRow(ruleWriteHitModified),
    MesiAccessRow(ruleWriteHitExclusive),
    MesiAccessRow(ruleWriteMissNoCopy),
    {.Rule = ruleReadMissFromCopy, .Op = Operation::Read, .Own = csInvalid,
     .Found = Others::Forwarded,
     .End = csShared, .OtherCopies = Copies::Shared, .Traffic = Bus::CacheToCache,
     .Changes = {Change::PlaceLine, Change::ShareCopies}, .Logged = Sentence::R3,
     .Name = "read-miss-copy-sends",
     .Reason = "Блок есть в кэше процессора{o} в E или S: процессор{o} передаёт его в кэш "
               "процессора{p}, и все копии становятся S"},
    {.Rule = ruleReadMissFromDirty, .Op = Operation::Read, .Own = csInvalid,
     .Found = Others::Dirty,
     .End = csShared, .OtherCopies = Copies::Shared, .Traffic = Bus::CacheToCacheWritingBack,
     .Changes = {Change::PlaceLine, Change::ShareCopies}, .Logged = Sentence::R4,
     .Name = "read-miss-modified-copy-sends",
     .Reason = "Блок был в M у процессора{o}: процессор{o} передаёт его в кэш процессора{p} и "
               "заодно в ОП; обе копии становятся S"},
    {.Rule = ruleWriteHitSharedAlone, .Op = Operation::Write, .Own = csShared,
     .Found = Others::NoCopy,
     .End = csExclusive, .Updates = Update::CopiesAndMemory,
     .Changes = {Change::UpgradeOwnLine}, .Logged = Sentence::W3,
     .Name = "write-hit-s-alone",
     .Reason = "Блок был в S у процессора{p}: новые данные идут по шине в ОП, других копий уже "
               "нет, и его копия становится E"},
    {.Rule = ruleWriteHitSharedBeside, .Op = Operation::Write, .Own = csShared,
     .Found = Others::Forwarded,
     .End = csShared, .Updates = Update::CopiesAndMemory,
     .Name = "write-hit-s-update",
     .Reason = "Блок в S у процессора{p} и в других кэшах: новые данные идут по шине в ОП и во "
               "все копии, все остаются S"},
    {.Rule = ruleWriteMissFromCopy, .Op = Operation::Write, .Own = csInvalid,
     .Found = Others::Forwarded,
     .End = csShared, .OtherCopies = Copies::Shared, .Traffic = Bus::CacheToCache,
     .Updates = Update::CopiesAndMemory,
     .Changes = {Change::PlaceLine, Change::ShareCopies}, .Logged = Sentence::W4,
     .Name = "write-miss-copy-sends",
     .Reason = "Блок есть у процессора{o} в E или S: он передаёт его процессору{p}, тот шлёт новые "
               "данные в ОП и в копии; все — S"},
    {.Rule = ruleWriteMissFromDirty, .Op = Operation::Write, .Own = csInvalid,
     .Found = Others::Dirty,
     .End = csShared, .OtherCopies = Copies::Shared, .Traffic = Bus::CacheToCacheWritingBack,
     .Updates = Update::CopiesAndMemory,
     .Changes = {Change::PlaceLine, Change::ShareCopies}, .Logged = Sentence::W5,
     .Name = "write-miss-modified-copy-sends",
     .Reason = "Блок был в M у процессора{o}: он передаёт его процессору{p} и в ОП, тот шлёт новые "
               "данные в ОП и в копию; обе — S"},
};

inline constexpr EvictionRow FireflyEviction[] = {
    MesiEvictionRow(ruleEvictNotHeld),
    MesiEvictionRow(ruleEvictModified),
    MesiEvictionRow(ruleEvictExclusive),
    MesiEvictionRow(ruleEvictSharedLastTwo),
    MesiEvictionRow(ruleEvictShared),
};
// clang-format on

inline constexpr ProtocolTips FireflyTips = {
    .States = "M — блок изменён и есть только здесь; E — единственная копия, равная памяти; S — "
              "копии есть и в других кэшах, все равны памяти; состояния I нет: копии "
              "обновляются, а не аннулируются",
    .Clear = "Удаляет из кэша выбранного процессора все блоки по одному, сверху вниз; изменённые "
             "(M) при этом записываются в память.",
    .Read = "Чтение: блок попадает в кэш выбранного процессора как E, если других копий нет, "
            "иначе его передаёт другой кэш, и все копии становятся S; копия M при этом "
            "записывается и в память.",
    .Write = "Запись: в копии E или M — без шины, копия становится M; в копии S новые данные по "
             "шине идут в память и во все другие копии, все остаются S (или E, если других копий "
             "нет).",
    .Evict = "Удаление: щелчок по блоку убирает его из кэша выбранного процессора, изменённый "
             "(M) — с записью в память. Если после этого у блока остаётся одна копия S, она "
             "становится E.",
    .Sent = ", «из кэш1 в кэш3» — кэш процессора1 сам передаёт блок в кэш процессора3, "
            "«из кэш1 во все» — новые данные из кэша процессора1 идут в память и во все копии",
};

inline constexpr std::uint8_t FireflyStates[] = {csModified, csExclusive, csShared};
// Every clean copy answers a miss: under Firefly any cache holding the block sends it.
inline constexpr std::uint8_t FireflyForwarders[] = {csExclusive, csShared};

inline constexpr ProtocolTable FireflyTable =
    MakeTable("Firefly", "firefly", FireflyTips, FireflyStates, FireflyAccess, FireflyEviction,
              FireflyForwarders);
static_assert(TableChecks(FireflyTable));
