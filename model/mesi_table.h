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

#include "protocol_table.h"
#include "table_checks.h"

// The rule ids of MESI's rows, which MSI and MOESI share where they act alike.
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

// clang-format off
inline constexpr AccessRow MesiAccess[] = {
    {.Rule = ruleReadHitModified, .Op = Operation::Read, .Own = csModified,
     .End = csModified,
     .Name = "read-hit-m",
     .Reason = "Блок уже есть в кэше процессора{p} в M: чтение из своего кэша ничего не меняет"},
    {.Rule = ruleReadHitExclusive, .Op = Operation::Read, .Own = csExclusive,
     .End = csExclusive,
     .Name = "read-hit-e",
     .Reason = "Блок уже есть в кэше процессора{p} в E: чтение из своего кэша ничего не меняет"},
    {.Rule = ruleReadHitShared, .Op = Operation::Read, .Own = csShared,
     .End = csShared,
     .Name = "read-hit-s",
     .Reason = "Блок уже есть в кэше процессора{p} в S: чтение из своего кэша ничего не меняет"},
    {.Rule = ruleReadMissNoCopy, .Op = Operation::Read, .Own = csInvalid, .Found = Others::NoCopy,
     .End = csExclusive, .Traffic = Bus::Read,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::R1,
     .Name = "read-miss-no-copy",
     .Reason = "Других действительных копий нет, поэтому процессор{p} читает блок из ОП; его "
               "единственная копия — E"},
    {.Rule = ruleReadMissClean, .Op = Operation::Read, .Own = csInvalid, .Found = Others::Clean,
     .End = csShared, .OtherCopies = Copies::Shared, .Traffic = Bus::Read,
     .Changes = {Change::PlaceLine, Change::ShareCopies}, .Logged = Sentence::R1,
     .Name = "read-miss-clean-copy",
     .Reason = "Блок есть в другом кэше в E или S: процессор{p} читает его из ОП, и все копии "
               "становятся S"},
    {.Rule = ruleReadMissDirty, .Op = Operation::Read, .Own = csInvalid, .Found = Others::Dirty,
     .End = csShared, .OtherCopies = Copies::Shared, .Traffic = Bus::FlushThenRead,
     .Changes = {Change::PlaceLine, Change::ShareCopies}, .Logged = Sentence::R2,
     .Name = "read-miss-modified-copy",
     .Reason = "Блок был в M у процессора{o}: процессор{o} сначала записывает блок в ОП, и обе "
               "копии становятся S"},

    {.Rule = ruleWriteHitModified, .Op = Operation::Write, .Own = csModified,
     .End = csModified,
     .Name = "write-hit-m",
     .Reason = "Блок уже в M у процессора{p}: запись в свой кэш ничего не меняет"},
    {.Rule = ruleWriteHitExclusive, .Op = Operation::Write, .Own = csExclusive,
     .End = csModified, .Traffic = Bus::None,
     .Changes = {Change::UpgradeOwnLine}, .Logged = Sentence::W3,
     .Name = "write-hit-e",
     .Reason = "Блок был в E у процессора{p}, копия единственная: запись идёт без обращения к "
               "шине, и копия становится M"},
    {.Rule = ruleWriteHitShared, .Op = Operation::Write, .Own = csShared,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::Upgrade,
     .Changes = {Change::InvalidateCopies, Change::PlaceLine}, .Logged = Sentence::W3,
     .Name = "write-hit-s",
     .Reason = "Блок был в S у процессора{p}: другие копии становятся I, его копия — M; данные по "
               "шине не передаются"},
    {.Rule = ruleWriteMissNoCopy, .Op = Operation::Write, .Own = csInvalid, .Found = Others::NoCopy,
     .End = csModified, .Traffic = Bus::ReadForOwnership,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::W1,
     .Name = "write-miss-no-copy",
     .Reason = "Других действительных копий нет, поэтому процессор{p} читает блок из ОП и "
               "изменяет его; его копия — M"},
    {.Rule = ruleWriteMissClean, .Op = Operation::Write, .Own = csInvalid, .Found = Others::Clean,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::ReadForOwnership,
     .Changes = {Change::InvalidateCopies, Change::PlaceLine}, .Logged = Sentence::W1,
     .Name = "write-miss-clean-copy",
     .Reason = "Блок есть в другом кэше в E или S: те копии становятся I, процессор{p} читает его "
               "из ОП и изменяет; его копия — M"},
    {.Rule = ruleWriteMissDirty, .Op = Operation::Write, .Own = csInvalid, .Found = Others::Dirty,
     .End = csModified, .OtherCopies = Copies::Invalid, .Traffic = Bus::FlushThenRead,
     .Changes = {Change::InvalidateCopies, Change::PlaceLine}, .Logged = Sentence::W2,
     .Name = "write-miss-modified-copy",
     .Reason = "Блок был в M у процессора{o}: процессор{o} сначала записывает блок в ОП, его "
               "копия — I, а копия процессора{p} — M"},
};

inline constexpr EvictionRow MesiEviction[] = {
    {.Rule = ruleEvictNotHeld, .Own = csEmpty,
     .Name = "evict-not-held",
     .Reason = "В кэше процессора{p} нет этого блока: удалять нечего, ничего не меняется"},
    {.Rule = ruleEvictModified, .Own = csModified, .Traffic = Bus::WriteBack,
     .Name = "evict-m",
     .Reason = "Блок был в M у процессора{p}: перед удалением процессор{p} записывает блок в ОП"},
    {.Rule = ruleEvictExclusive, .Own = csExclusive,
     .Name = "evict-e",
     .Reason = "Блок был в E у процессора{p}: копия равна блоку в ОП, поэтому она просто "
               "удаляется"},
    {.Rule = ruleEvictSharedLastTwo, .Own = csShared, .Left = Remaining::OneShared,
     .OtherCopies = Copies::LoneExclusive,
     .Name = "evict-s-last-two",
     .Reason = "Блок был в S у процессора{p} и ещё в одном кэше: та копия остаётся единственной и "
               "становится E"},
    {.Rule = ruleEvictShared, .Own = csShared, .Left = Remaining::Other,
     .Name = "evict-s",
     .Reason = "Блок был в S у процессора{p} и ещё в нескольких кэшах: его копия удаляется, "
               "остальные остаются S"},
    {.Rule = ruleEvictInvalid, .Own = csInvalid,
     .Name = "evict-i",
     .Reason = "Копия блока у процессора{p} была I: она просто удаляется, другие кэши не меняются"},
};
// clang-format on

// What the window's tips say of MESI (teaching_tips.cpp).
inline constexpr ProtocolTips MesiTips = {
    .States = "M — блок изменён и есть только здесь, E — единственная копия, равная памяти, S — "
              "копии есть и в других кэшах, I — копия устарела",
    .Clear = "Удаляет из кэша выбранного процессора все блоки по одному, сверху вниз; изменённые "
             "(M) при этом записываются в память.",
    .Read = "Чтение: блок попадает в кэш выбранного процессора как E, если других копий нет, "
            "иначе как S вместе с ними; изменённая копия (M) другого кэша сначала записывается в "
            "память.",
    .Write = "Запись: блок в кэше выбранного процессора становится M, а его копии в других кэшах "
             "— I; изменённая копия (M) другого кэша сначала записывается в память.",
    .Evict = "Удаление: щелчок по блоку убирает его из кэша выбранного процессора, изменённый "
             "(M) — с записью в память. Если после этого у блока остаётся одна копия S, она "
             "становится E.",
};

inline constexpr std::uint8_t MesiStates[] = {csModified, csExclusive, csShared, csInvalid};

inline constexpr ProtocolTable MesiTable =
    MakeTable("MESI", "mesi", MesiTips, MesiStates, MesiAccess, MesiEviction);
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
