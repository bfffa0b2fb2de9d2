// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// MSI, one row per transition: the three-state write-back invalidation
// protocol that MESI refines (Culler, Singh and Gupta, "Parallel Computer
// Architecture"), played in this program's ways (mesi_table.h).
//
// Without E, a read that finds no other copy takes the block Shared, and its
// first write must then go on the bus as an upgrade, though no other cache
// holds a copy: the cost that E saves. Removing one of the last two Shared
// copies leaves the other one Shared. Every other row is MESI's.
#pragma once

#include "mesi_table.h"
#include "protocol_table.h"
#include "table_checks.h"

// The rule ids of MSI's own rows.
inline constexpr std::uint8_t ruleReadMissNoCopyShared = 19; // no valid copy anywhere: S
inline constexpr std::uint8_t ruleEvictSharedStays = 20;     // every other copy stays S

// clang-format off
inline constexpr AccessRow MsiAccess[] = {
    MesiAccessRow(ruleReadHitModified),
    MesiAccessRow(ruleReadHitShared),
    MesiAccessRow(ruleReadMissClean),
    MesiAccessRow(ruleReadMissDirty),
    MesiAccessRow(ruleWriteHitModified),
    MesiAccessRow(ruleWriteHitShared),
    MesiAccessRow(ruleWriteMissNoCopy),
    MesiAccessRow(ruleWriteMissClean),
    MesiAccessRow(ruleWriteMissDirty),
    {.Rule = ruleReadMissNoCopyShared, .Op = Operation::Read, .Own = csInvalid,
     .Found = Others::NoCopy,
     .End = csShared, .Traffic = Bus::Read,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::R1,
     .Name = "read-miss-no-copy-shared",
     .Reason = "Других действительных копий нет, поэтому процессор{p} читает блок из ОП; его "
               "копия — S: состояния E в MSI нет"},
};

inline constexpr EvictionRow MsiEviction[] = {
    MesiEvictionRow(ruleEvictNotHeld),
    MesiEvictionRow(ruleEvictModified),
    MesiEvictionRow(ruleEvictInvalid),
    {.Rule = ruleEvictSharedStays, .Own = csShared,
     .Name = "evict-s-stays",
     .Reason = "Блок был в S у процессора{p}: его копия удаляется, другие копии остаются S — "
               "состояния E в MSI нет"},
};
// clang-format on

// What the window's tips say of MSI (teaching_tips.cpp).
inline constexpr ProtocolTips MsiTips = {
    .States = "M — блок изменён и есть только здесь, S — копия, равная памяти (такие же могут "
              "быть и в других кэшах), I — копия устарела",
    .Clear = "Удаляет из кэша выбранного процессора все блоки по одному, сверху вниз; изменённые "
             "(M) при этом записываются в память.",
    .Read = "Чтение: блок попадает в кэш выбранного процессора как S, есть ли другие копии или "
            "нет; изменённая копия (M) другого кэша сначала записывается в память.",
    .Write = "Запись: блок в кэше выбранного процессора становится M, а его копии в других кэшах "
             "— I; изменённая копия (M) другого кэша сначала записывается в память. Запись в "
             "строку S всегда идёт через шину.",
    .Evict = "Удаление: щелчок по блоку убирает его из кэша выбранного процессора, изменённый "
             "(M) — с записью в память.",
};

inline constexpr std::uint8_t MsiStates[] = {csModified, csShared, csInvalid};

inline constexpr ProtocolTable MsiTable =
    MakeTable("MSI", "msi", MsiTips, MsiStates, MsiAccess, MsiEviction);
static_assert(TableChecks(MsiTable));
