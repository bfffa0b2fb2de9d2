// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Dragon, one row per transition: the four-state write-back update protocol
// of the Xerox Dragon (McCreight), as Culler, Singh and Gupta tabulate it,
// played in this program's ways (mesi_table.h).
//
// There is no Invalid: a write to a shared block sends the written word over
// the bus to every other copy (BusUpd), which stays valid. Sc is a shared
// copy, Sm the shared owner: memory is out of date while an Sm or M copy
// exists, and the owner, not memory, answers a miss, cache to cache. A write
// hit on Sc or Sm always goes on the bus, as a cache cannot know whether
// other copies are left; with none, the writer becomes M. A write miss reads
// the block as a read miss does, then updates the other copies. Removing the
// owner writes the block back; a removal that leaves one Sc alone makes it E,
// and an Sm left alone stays Sm.
#pragma once

#include "mesi_table.h"
#include "protocol_table.h"
#include "table_checks.h"

// The rule ids of Dragon's own rows.
inline constexpr std::uint8_t ruleReadHitSharedClean = 39;
inline constexpr std::uint8_t ruleReadHitSharedModified = 40;
inline constexpr std::uint8_t ruleReadMissCleanSc = 41;    // memory sends; E becomes Sc; reader Sc
inline constexpr std::uint8_t ruleReadMissModifiedSm = 42; // M sends and becomes Sm; reader Sc
inline constexpr std::uint8_t ruleReadMissOwnerSm = 43;    // Sm sends and stays Sm; reader Sc
// Writes on a shared line: an update; the writer Sm beside copies, else M.
inline constexpr std::uint8_t ruleWriteHitScAlone = 44;
inline constexpr std::uint8_t ruleWriteHitScBesideSc = 45;
inline constexpr std::uint8_t ruleWriteHitScBesideSm = 46; // the former Sm becomes Sc
inline constexpr std::uint8_t ruleWriteHitSmAlone = 47;
inline constexpr std::uint8_t ruleWriteHitSmBesideSc = 48;
// Write misses beside copies: the block as on a read miss, then an update.
inline constexpr std::uint8_t ruleWriteMissCleanUpdate = 49;
inline constexpr std::uint8_t ruleWriteMissModifiedUpdate = 50;
inline constexpr std::uint8_t ruleWriteMissOwnerUpdate = 51;
// Evictions: the owner writes back; one Sc left alone becomes E.
inline constexpr std::uint8_t ruleEvictSmLastSc = 52;
inline constexpr std::uint8_t ruleEvictSm = 53;
inline constexpr std::uint8_t ruleEvictScLastTwo = 54;
inline constexpr std::uint8_t ruleEvictScBesideSm = 55;
inline constexpr std::uint8_t ruleEvictSc = 56;

// clang-format off
inline constexpr AccessRow DragonAccess[] = {
    MesiAccessRow(ruleReadHitModified),
    MesiAccessRow(ruleReadHitExclusive),
    MesiAccessRow(ruleReadMissNoCopy),
    MesiAccessRow(ruleWriteHitModified),
    MesiAccessRow(ruleWriteHitExclusive),
    MesiAccessRow(ruleWriteMissNoCopy),
    {.Rule = ruleReadHitSharedClean, .Op = Operation::Read, .Own = csSharedClean,
     .End = csSharedClean,
     .Name = "read-hit-sc",
     .Reason = "Блок уже есть в кэше процессора{p} в Sc: чтение из своего кэша ничего не меняет"},
    {.Rule = ruleReadHitSharedModified, .Op = Operation::Read, .Own = csSharedModified,
     .End = csSharedModified,
     .Name = "read-hit-sm",
     .Reason = "Блок уже есть в кэше процессора{p} в Sm: чтение из своего кэша ничего не меняет"},
    {.Rule = ruleReadMissCleanSc, .Op = Operation::Read, .Own = csInvalid, .Found = Others::Clean,
     .End = csSharedClean, .OtherCopies = Copies::Become, .OthersBecome = csSharedClean,
     .Traffic = Bus::Read,
     .Changes = {Change::PlaceLine, Change::OthersBecome}, .Logged = Sentence::R1,
     .Name = "read-miss-clean-copy-sc",
     .Reason = "Блок есть в другом кэше в E или Sc, ОП свежая: процессор{p} читает его из ОП, и "
               "все копии становятся Sc"},
    {.Rule = ruleReadMissModifiedSm, .Op = Operation::Read, .Own = csInvalid,
     .Found = Others::Dirty,
     .End = csSharedClean, .OtherCopies = Copies::OwnerOwns, .Traffic = Bus::CacheToCache,
     .Changes = {Change::PlaceLine, Change::OwnerOwns}, .Logged = Sentence::R3,
     .Name = "read-miss-modified-copy-sm",
     .Reason = "Блок был в M у процессора{o}: процессор{o} передаёт его в кэш процессора{p}, "
               "минуя ОП; его копия — Sm, новая — Sc"},
    {.Rule = ruleReadMissOwnerSm, .Op = Operation::Read, .Own = csInvalid, .Found = Others::Owned,
     .End = csSharedClean, .Traffic = Bus::CacheToCache,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::R3,
     .Name = "read-miss-sm-owner",
     .Reason = "Блок в Sm у процессора{o}: процессор{o} передаёт его в кэш процессора{p}, минуя "
               "ОП, и остаётся Sm; новая копия — Sc"},
    {.Rule = ruleWriteHitScAlone, .Op = Operation::Write, .Own = csSharedClean,
     .Found = Others::NoCopy,
     .End = csModified, .Updates = Update::Copies,
     .Changes = {Change::UpgradeOwnLine}, .Logged = Sentence::W3,
     .Name = "write-hit-sc-alone",
     .Reason = "Блок был в Sc у процессора{p}: обновление уходит на шину, но других копий уже нет, "
               "и его копия становится M"},
    {.Rule = ruleWriteHitScBesideSc, .Op = Operation::Write, .Own = csSharedClean,
     .Found = Others::Clean,
     .End = csSharedModified, .OtherCopies = Copies::Become, .OthersBecome = csSharedClean,
     .Updates = Update::Copies,
     .Changes = {Change::UpgradeOwnLine, Change::OthersBecome}, .Logged = Sentence::W3,
     .Name = "write-hit-sc-update",
     .Reason = "Блок был в Sc у процессора{p}: новые данные идут во все копии, они остаются Sc, "
               "его копия — Sm; ОП не меняется"},
    {.Rule = ruleWriteHitScBesideSm, .Op = Operation::Write, .Own = csSharedClean,
     .Found = Others::Owned,
     .End = csSharedModified, .OtherCopies = Copies::Become, .OthersBecome = csSharedClean,
     .Updates = Update::Copies,
     .Changes = {Change::UpgradeOwnLine, Change::OthersBecome}, .Logged = Sentence::W3,
     .Name = "write-hit-sc-beside-sm",
     .Reason = "Блок был в Sc у процессора{p}, в Sm — у процессора{o}: новые данные идут во все "
               "копии; его копия — Sm, та — Sc"},
    {.Rule = ruleWriteHitSmAlone, .Op = Operation::Write, .Own = csSharedModified,
     .Found = Others::NoCopy,
     .End = csModified, .Updates = Update::Copies,
     .Changes = {Change::UpgradeOwnLine}, .Logged = Sentence::W3,
     .Name = "write-hit-sm-alone",
     .Reason = "Блок был в Sm у процессора{p}: обновление уходит на шину, но других копий уже нет, "
               "и его копия становится M"},
    {.Rule = ruleWriteHitSmBesideSc, .Op = Operation::Write, .Own = csSharedModified,
     .Found = Others::Clean,
     .End = csSharedModified, .Updates = Update::Copies,
     .Name = "write-hit-sm-update",
     .Reason = "Блок в Sm у процессора{p}: новые данные идут во все копии, они остаются Sc; ОП "
               "не меняется"},
    {.Rule = ruleWriteMissCleanUpdate, .Op = Operation::Write, .Own = csInvalid,
     .Found = Others::Clean,
     .End = csSharedModified, .OtherCopies = Copies::Become, .OthersBecome = csSharedClean,
     .Traffic = Bus::Read, .Updates = Update::Copies,
     .Changes = {Change::PlaceLine, Change::OthersBecome}, .Logged = Sentence::W1,
     .Name = "write-miss-clean-copy-update",
     .Reason = "Блок есть в другом кэше в E или Sc: процессор{p} читает его из ОП и шлёт новые "
               "данные в копии; они — Sc, его — Sm"},
    {.Rule = ruleWriteMissModifiedUpdate, .Op = Operation::Write, .Own = csInvalid,
     .Found = Others::Dirty,
     .End = csSharedModified, .OtherCopies = Copies::Become, .OthersBecome = csSharedClean,
     .Traffic = Bus::CacheToCache, .Updates = Update::Copies,
     .Changes = {Change::PlaceLine, Change::OthersBecome}, .Logged = Sentence::W4,
     .Name = "write-miss-modified-copy-update",
     .Reason = "Блок был в M у процессора{o}: он передаёт его процессору{p}, тот шлёт новые "
               "данные обратно; та копия — Sc, новая — Sm"},
    {.Rule = ruleWriteMissOwnerUpdate, .Op = Operation::Write, .Own = csInvalid,
     .Found = Others::Owned,
     .End = csSharedModified, .OtherCopies = Copies::Become, .OthersBecome = csSharedClean,
     .Traffic = Bus::CacheToCache, .Updates = Update::Copies,
     .Changes = {Change::PlaceLine, Change::OthersBecome}, .Logged = Sentence::W4,
     .Name = "write-miss-sm-owner-update",
     .Reason = "Блок в Sm у процессора{o}: он передаёт его процессору{p}, тот шлёт новые данные "
               "во все копии; они — Sc, новая — Sm"},
};

inline constexpr EvictionRow DragonEviction[] = {
    MesiEvictionRow(ruleEvictNotHeld),
    MesiEvictionRow(ruleEvictModified),
    MesiEvictionRow(ruleEvictExclusive),
    {.Rule = ruleEvictSmLastSc, .Own = csSharedModified, .Left = Remaining::OneShared,
     .OtherCopies = Copies::LoneExclusive, .Traffic = Bus::WriteBack,
     .Name = "evict-sm-last-sc",
     .Reason = "Блок был в Sm у процессора{p}: перед удалением процессор{p} записывает его в ОП; "
               "последняя копия в Sc становится E"},
    {.Rule = ruleEvictSm, .Own = csSharedModified, .Left = Remaining::Other,
     .Traffic = Bus::WriteBack,
     .Name = "evict-sm",
     .Reason = "Блок был в Sm у процессора{p}: перед удалением процессор{p} записывает его в ОП; "
               "копии в Sc, если есть, остаются Sc"},
    {.Rule = ruleEvictScLastTwo, .Own = csSharedClean, .Left = Remaining::OneShared,
     .OtherCopies = Copies::LoneExclusive,
     .Name = "evict-sc-last-two",
     .Reason = "Блок был в Sc у процессора{p} и ещё в одном кэше: та копия остаётся единственной "
               "и становится E"},
    {.Rule = ruleEvictScBesideSm, .Own = csSharedClean, .Left = Remaining::Owner,
     .Name = "evict-sc-beside-sm",
     .Reason = "Блок был в Sc у процессора{p}, а в другом кэше — в Sm: его копия удаляется, "
               "владелец остаётся в Sm"},
    {.Rule = ruleEvictSc, .Own = csSharedClean, .Left = Remaining::Other,
     .Name = "evict-sc",
     .Reason = "Блок был в Sc у процессора{p} и ещё в нескольких кэшах: его копия удаляется, "
               "остальные остаются Sc"},
};
// clang-format on

inline constexpr ProtocolTips DragonTips = {
    .States = "M — блок изменён и есть только здесь; Sm — блок изменён, память устарела, копии "
              "Sc есть и в других кэшах: этот кэш — владелец; E — единственная копия, равная "
              "памяти; Sc — одна из копий; состояния I нет: копии обновляются, а не аннулируются",
    .Clear = "Удаляет из кэша выбранного процессора все блоки по одному, сверху вниз; изменённые "
             "(M и Sm) при этом записываются в память.",
    .Read = "Чтение: блок попадает в кэш выбранного процессора как E, если других копий нет, "
            "иначе как Sc; копию M или Sm другой кэш сам передаёт, без записи в память.",
    .Write = "Запись: в копии E или M — без шины, копия становится M; в копии Sc или Sm новые "
             "данные по шине идут во все другие копии, они остаются Sc, а копия пишущего — Sm "
             "(или M, если других копий нет).",
    .Evict = "Удаление: щелчок по блоку убирает его из кэша выбранного процессора, изменённый (M "
             "или Sm) — с записью в память. Если после этого у блока остаётся одна копия Sc, "
             "она становится E.",
    .Sent = ", «из кэш1 в кэш3» — кэш процессора1 сам передаёт блок в кэш процессора3, "
            "«из кэш1 во все» — новые данные из кэша процессора1 идут во все копии",
};

inline constexpr std::uint8_t DragonStates[] = {csModified, csSharedModified, csExclusive,
                                                csSharedClean};

inline constexpr ProtocolTable DragonTable =
    MakeTable("Dragon", "dragon", DragonTips, DragonStates, DragonAccess, DragonEviction, {},
              csSharedModified, csSharedClean);
static_assert(TableChecks(DragonTable));
