// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Each rule's reason stands beside a step that follows the rule, with what the
// step does to the caches and the queue: a rule whose outcome changes fails
// here next to its reason, which then has to be read again.
#include "cache_notation.h"
#include "row_name.h"

#include "machine.h"
#include "protocol.h"
#include "protocol_rules.h"
#include "rule_reasons.h"
#include "step.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using row_printing::PrintTo;

// Runs one step for each rule of the protocols and holds the rule, its reason text and its effects
// together. Each table row gives a protocol, a starting placement and an operation; the
// parameterized test seeds a fresh Machine from it, calls Step once and compares the rule, the
// owner, the reason, the caches and the queue. It also holds two yes-or-no facts about the rule
// against the queue the step left. A separate test walks the same table to show that no rule is
// repeated and that the number of rules covered equals RuleCount, so a new rule needs a new row.
enum class Op { Read, Write, Evict };

// The rows fill this struct by position, so the order of the members is the order of the table's
// columns. Block, Rule and Owner stand side by side with the same type: two of them swapped in a
// row can still compile and show up only as a failing test.
struct ReasonCase {
    const char* Name;
    // The same placement and operation can follow another rule under another protocol. With "M5"
    // and a read by processor 2, MESI queues "W1:5 R2:5", MOESI queues "C1>2:5" and leaves O5
    // behind, and Firefly queues "W1:5 C1>2:5" and leaves both copies S.
    std::uint8_t Protocol;
    Op Operation;
    // Counted from 1, and the same number as the cache's place between the bars: in "||| M9" the
    // block is with processor 4.
    std::uint8_t Processor;
    // An empty string means four empty caches, and caches after the last one written are empty as
    // well. Blanks between bars do not matter: "||| M9" and "| | | M11" both fill cache 4. A state
    // may have two letters, as in "Sc5 | Sm5", so the block number starts at the first digit and
    // not at the second character.
    const char* Before;
    // Usually the block placed in Before, but not in the row for removing a block not held: there
    // cache 2 to 4 are empty, cache 1 has E5, and the step asks for block 7.
    std::uint8_t Block;
    // The rule Step must report. No two rows may carry the same one, so a second placement for a
    // rule already listed does not belong in this table.
    std::uint8_t Rule;
    // The other processor that the step names, or 0. It is mostly the one that supplies or writes
    // back the block, but not always: when a Dragon write hits Sc beside Sm, it is the processor
    // that was in Sm, though no data comes from it. When a Firefly write hits S beside two more S
    // copies, it is 2, the first of the others. A 0 does not mean that no cache is in an owning
    // state: removing S beside O gives 0 although processor 1 holds O5.
    std::uint8_t Owner;
    // Shows the difference between a copy made invalid and a copy removed. A write hit on S turns
    // "S5 | S5" into "I5 | M5 |  | ", where the invalid copy keeps its line, while a removal
    // leaves its place between the bars blank.
    const char* After;
    // Transfers in the order they were queued. W1:5 is processor 1 writing block 5 to memory, R2:5
    // is processor 2 reading it from there, C1>2:5 passes it from cache 1 to cache 2, and U1:5
    // sends out processor 1's new data. Order counts: in "W1:5 R2:5" the write-back has to come
    // first, or the read would fetch old data from memory.
    const char* Queue;
    // The whole sentence, with the processor numbers of this row filled in and no space before a
    // number. Long texts are split into adjacent literals which the compiler joins as they are, so
    // the space at a break has to stand inside one of the pieces.
    const char* Reason;
};

// clang-format off
const ReasonCase ReasonCases[] = {
    {"read hit M", protocolMesi, Op::Read, 2, "| M5", 5, ruleReadHitModified, 0, " | M5 |  | ", "",
     "Блок уже есть в кэше процессора2 в M: чтение из своего кэша ничего не меняет"},
    {"read hit E", protocolMesi, Op::Read, 1, "E5", 5, ruleReadHitExclusive, 0, "E5 |  |  | ", "",
     "Блок уже есть в кэше процессора1 в E: чтение из своего кэша ничего не меняет"},
    {"read hit S", protocolMesi, Op::Read, 1, "S5 | S5", 5, ruleReadHitShared, 0, "S5 | S5 |  | ", "",
     "Блок уже есть в кэше процессора1 в S: чтение из своего кэша ничего не меняет"},
    {"read miss, only an invalid copy", protocolMesi, Op::Read, 3, "I5", 5, ruleReadMissNoCopy, 0,
     "I5 |  | E5 | ", "R3:5",
     "Других действительных копий нет, поэтому процессор3 читает блок из ОП; его единственная "
     "копия — E"},
    {"read miss, an E copy", protocolMesi, Op::Read, 2, "E5", 5, ruleReadMissClean, 0, "S5 | S5 |  | ", "R2:5",
     "Блок есть в другом кэше в E или S: процессор2 читает его из ОП, и все копии становятся S"},
    {"read miss, an M copy", protocolMesi, Op::Read, 2, "M5", 5, ruleReadMissDirty, 1, "S5 | S5 |  | ",
     "W1:5 R2:5",
     "Блок был в M у процессора1: процессор1 сначала записывает блок в ОП, и обе копии "
     "становятся S"},
    {"write hit M", protocolMesi, Op::Write, 4, "||| M9", 9, ruleWriteHitModified, 0, " |  |  | M9", "",
     "Блок уже в M у процессора4: запись в свой кэш ничего не меняет"},
    {"write hit E", protocolMesi, Op::Write, 1, "E5", 5, ruleWriteHitExclusive, 0, "M5 |  |  | ", "",
     "Блок был в E у процессора1, копия единственная: запись идёт без обращения к шине, и копия "
     "становится M"},
    {"write hit S", protocolMesi, Op::Write, 2, "S5 | S5", 5, ruleWriteHitShared, 0, "I5 | M5 |  | ", "",
     "Блок был в S у процессора2: другие копии становятся I, его копия — M; данные по шине не "
     "передаются"},
    {"write miss, no copy", protocolMesi, Op::Write, 1, "", 5, ruleWriteMissNoCopy, 0, "M5 |  |  | ", "R1:5",
     "Других действительных копий нет, поэтому процессор1 читает блок из ОП и изменяет его; его "
     "копия — M"},
    {"write miss, S copies", protocolMesi, Op::Write, 3, "S5 | S5", 5, ruleWriteMissClean, 0,
     "I5 | I5 | M5 | ", "R3:5",
     "Блок есть в другом кэше в E или S: те копии становятся I, процессор3 читает его из ОП и "
     "изменяет; его копия — M"},
    {"write miss, an M copy", protocolMesi, Op::Write, 3, "| | | M11", 11, ruleWriteMissDirty, 4,
     " |  | M11 | I11", "W4:11 R3:11",
     "Блок был в M у процессора4: процессор4 сначала записывает блок в ОП, его копия — I, а "
     "копия процессора3 — M"},
    {"evict a block not held", protocolMesi, Op::Evict, 1, "E5", 7, ruleEvictNotHeld, 0, "E5 |  |  | ", "",
     "В кэше процессора1 нет этого блока: удалять нечего, ничего не меняется"},
    {"evict M", protocolMesi, Op::Evict, 2, "| M5", 5, ruleEvictModified, 0, " |  |  | ", "W2:5",
     "Блок был в M у процессора2: перед удалением процессор2 записывает блок в ОП"},
    {"evict E", protocolMesi, Op::Evict, 1, "E5", 5, ruleEvictExclusive, 0, " |  |  | ", "",
     "Блок был в E у процессора1: копия равна блоку в ОП, поэтому она просто удаляется"},
    {"evict one of the last two S", protocolMesi, Op::Evict, 1, "S5 | S5 | I5", 5, ruleEvictSharedLastTwo, 0,
     " | E5 | I5 | ", "",
     "Блок был в S у процессора1 и ещё в одном кэше: та копия остаётся единственной и "
     "становится E"},
    {"evict one of three S", protocolMesi, Op::Evict, 3, "S5 | S5 | S5", 5, ruleEvictShared, 0,
     "S5 | S5 |  | ", "",
     "Блок был в S у процессора3 и ещё в нескольких кэшах: его копия удаляется, остальные "
     "остаются S"},
    {"evict I", protocolMesi, Op::Evict, 1, "I5 | M5", 5, ruleEvictInvalid, 0, " | M5 |  | ", "",
     "Копия блока у процессора1 была I: она просто удаляется, другие кэши не меняются"},
    {"MSI: read miss, no copy", protocolMsi, Op::Read, 1, "", 5, ruleReadMissNoCopyShared, 0,
     "S5 |  |  | ", "R1:5",
     "Других действительных копий нет, поэтому процессор1 читает блок из ОП; его копия — S: "
     "состояния E в MSI нет"},
    {"MSI: evict one of the last two S", protocolMsi, Op::Evict, 1, "S5 | S5", 5,
     ruleEvictSharedStays, 0, " | S5 |  | ", "",
     "Блок был в S у процессора1: его копия удаляется, другие копии остаются S — состояния E в MSI "
     "нет"},
    {"MOESI: read hit O", protocolMoesi, Op::Read, 2, "S5 | O5", 5, ruleReadHitOwned, 0,
     "S5 | O5 |  | ", "",
     "Блок уже есть в кэше процессора2 в O: чтение из своего кэша ничего не меняет"},
    {"MOESI: read miss, an M copy", protocolMoesi, Op::Read, 2, "M5", 5, ruleReadMissModifiedOwner,
     1, "O5 | S5 |  | ", "C1>2:5",
     "Блок был в M у процессора1: процессор1 передаёт его в кэш процессора2, минуя ОП; его копия "
     "— O, новая — S"},
    {"MOESI: read miss, an O copy", protocolMoesi, Op::Read, 3, "O5 | S5", 5, ruleReadMissOwnedOwner,
     1, "O5 | S5 | S5 | ", "C1>3:5",
     "Блок в O у процессора1: процессор1 передаёт его в кэш процессора3, минуя ОП, и остаётся O; "
     "новая копия — S"},
    {"MOESI: write hit O", protocolMoesi, Op::Write, 1, "O5 | S5", 5, ruleWriteHitOwned, 0,
     "M5 | I5 |  | ", "",
     "Блок был в O у процессора1: другие копии становятся I, его копия — M; данные по шине не "
     "передаются"},
    {"MOESI: write miss, an M copy", protocolMoesi, Op::Write, 3, "| | | M11", 11,
     ruleWriteMissModifiedOwner, 4, " |  | M11 | I11", "C4>3:11",
     "Блок был в M у процессора4: процессор4 передаёт его в кэш процессора3, минуя ОП; его копия "
     "— I, новая — M"},
    {"MOESI: write miss, an O copy", protocolMoesi, Op::Write, 3, "O5 | S5", 5,
     ruleWriteMissOwnedOwner, 1, "I5 | I5 | M5 | ", "C1>3:5",
     "Блок был в O у процессора1: процессор1 передаёт его в кэш процессора3, минуя ОП; другие "
     "копии — I, новая — M"},
    {"MOESI: evict O beside two S", protocolMoesi, Op::Evict, 1, "O5 | S5 | S5", 5, ruleEvictOwned,
     0, " | S5 | S5 | ", "W1:5",
     "Блок был в O у процессора1: перед удалением процессор1 записывает его в ОП; копии в S, если "
     "есть, остаются S"},
    {"MOESI: evict O beside one S", protocolMoesi, Op::Evict, 1, "O5 | S5", 5,
     ruleEvictOwnedLastShared, 0, " | E5 |  | ", "W1:5",
     "Блок был в O у процессора1: перед удалением процессор1 записывает его в ОП; последняя копия "
     "в S становится E"},
    {"MOESI: evict S beside O", protocolMoesi, Op::Evict, 2, "O5 | S5", 5,
     ruleEvictSharedBesideOwner, 0, "O5 |  |  | ", "",
     "Блок был в S у процессора2, а в другом кэше — в O: его копия удаляется, владелец остаётся в "
     "O"},
    {"MESIF: read hit F", protocolMesif, Op::Read, 2, "S5 | F5", 5, ruleReadHitForward, 0,
     "S5 | F5 |  | ", "",
     "Блок уже есть в кэше процессора2 в F: чтение из своего кэша ничего не меняет"},
    {"MESIF: read miss F elsewhere", protocolMesif, Op::Read, 3, "S5 | F5", 5, ruleReadMissForwarded, 2,
     "S5 | S5 | F5 | ", "C2>3:5",
     "Блок в F или E у процессора2: процессор2 передаёт его в кэш процессора3, минуя ОП; его копия — S, новая — F"},
    {"MESIF: read miss only S", protocolMesif, Op::Read, 3, "S5 | S5", 5, ruleReadMissSharedOnly, 0,
     "S5 | S5 | F5 | ", "R3:5",
     "Блок есть в других кэшах только в S, копии в F нет: процессор3 читает его из ОП, его копия — F"},
    {"MESIF: read miss M", protocolMesif, Op::Read, 1, "I5 | M5", 5, ruleReadMissDirtyForward, 2,
     "F5 | S5 |  | ", "W2:5 R1:5",
     "Блок был в M у процессора2: процессор2 сначала записывает блок в ОП; его копия — S, новая — F"},
    {"MESIF: write hit F", protocolMesif, Op::Write, 2, "S5 | F5 | S5", 5, ruleWriteHitForward, 0,
     "I5 | M5 | I5 | ", "",
     "Блок был в F у процессора2: другие копии становятся I, его копия — M; данные по шине не передаются"},
    {"MESIF: write miss F", protocolMesif, Op::Write, 4, "S5 | F5", 5, ruleWriteMissForwarded, 2,
     "I5 | I5 |  | M5", "C2>4:5",
     "Блок в F или E у процессора2: процессор2 передаёт его в кэш процессора4, минуя ОП; другие копии — I, новая — M"},
    {"MESIF: evict S among S F", protocolMesif, Op::Evict, 1, "S5 | S5 | F5", 5, ruleEvictSharedAmongCopies, 0,
     " | S5 | F5 | ", "",
     "Блок был в S у процессора1 и ещё в нескольких кэшах: его копия удаляется, остальные не меняются"},
    {"MESIF: evict F one S", protocolMesif, Op::Evict, 2, "S5 | F5", 5, ruleEvictForwardLastTwo, 0,
     "E5 |  |  | ", "",
     "Блок был в F у процессора2 и ещё в одном кэше: та копия остаётся единственной и становится E"},
    {"MESIF: evict F two S", protocolMesif, Op::Evict, 3, "S5 | S5 | F5", 5, ruleEvictForward, 0,
     "S5 | S5 |  | ", "",
     "Блок был в F у процессора3: копия чистая и просто удаляется; копии в S остаются, читать их будут из ОП"},
    {"Dragon: read hit Sc", protocolDragon, Op::Read, 1, "Sc5 | Sm5", 5, ruleReadHitSharedClean, 0,
     "Sc5 | Sm5 |  | ", "",
     "Блок уже есть в кэше процессора1 в Sc: чтение из своего кэша ничего не меняет"},
    {"Dragon: read hit Sm", protocolDragon, Op::Read, 2, "Sc5 | Sm5", 5, ruleReadHitSharedModified, 0,
     "Sc5 | Sm5 |  | ", "",
     "Блок уже есть в кэше процессора2 в Sm: чтение из своего кэша ничего не меняет"},
    {"Dragon: read miss E", protocolDragon, Op::Read, 2, "E5", 5, ruleReadMissCleanSc, 0,
     "Sc5 | Sc5 |  | ", "R2:5",
     "Блок есть в другом кэше в E или Sc, ОП свежая: процессор2 читает его из ОП, и все копии становятся Sc"},
    {"Dragon: read miss M", protocolDragon, Op::Read, 2, "M5", 5, ruleReadMissModifiedSm, 1,
     "Sm5 | Sc5 |  | ", "C1>2:5",
     "Блок был в M у процессора1: процессор1 передаёт его в кэш процессора2, минуя ОП; его копия — Sm, новая — Sc"},
    {"Dragon: read miss Sm", protocolDragon, Op::Read, 3, "Sc5 | Sm5", 5, ruleReadMissOwnerSm, 2,
     "Sc5 | Sm5 | Sc5 | ", "C2>3:5",
     "Блок в Sm у процессора2: процессор2 передаёт его в кэш процессора3, минуя ОП, и остаётся Sm; новая копия — Sc"},
    {"Dragon: write hit Sc alone", protocolDragon, Op::Write, 1, "Sc5", 5, ruleWriteHitScAlone, 0,
     "M5 |  |  | ", "U1:5",
     "Блок был в Sc у процессора1: обновление уходит на шину, но других копий уже нет, и его копия становится M"},
    {"Dragon: write hit Sc beside Sc", protocolDragon, Op::Write, 1, "Sc5 | Sc5 | | Sc5", 5, ruleWriteHitScBesideSc, 0,
     "Sm5 | Sc5 |  | Sc5", "U1:5",
     "Блок был в Sc у процессора1: новые данные идут во все копии, они остаются Sc, его копия — Sm; ОП не меняется"},
    {"Dragon: write hit Sc beside Sm", protocolDragon, Op::Write, 1, "Sc5 | Sm5", 5, ruleWriteHitScBesideSm, 2,
     "Sm5 | Sc5 |  | ", "U1:5",
     "Блок был в Sc у процессора1, в Sm — у процессора2: новые данные идут во все копии; его копия — Sm, та — Sc"},
    {"Dragon: write hit Sm alone", protocolDragon, Op::Write, 2, "| Sm5", 5, ruleWriteHitSmAlone, 0,
     " | M5 |  | ", "U2:5",
     "Блок был в Sm у процессора2: обновление уходит на шину, но других копий уже нет, и его копия становится M"},
    {"Dragon: write hit Sm beside Sc", protocolDragon, Op::Write, 2, "Sc5 | Sm5", 5, ruleWriteHitSmBesideSc, 0,
     "Sc5 | Sm5 |  | ", "U2:5",
     "Блок в Sm у процессора2: новые данные идут во все копии, они остаются Sc; ОП не меняется"},
    {"Dragon: write miss E", protocolDragon, Op::Write, 3, "E5", 5, ruleWriteMissCleanUpdate, 0,
     "Sc5 |  | Sm5 | ", "R3:5 U3:5",
     "Блок есть в другом кэше в E или Sc: процессор3 читает его из ОП и шлёт новые данные в копии; они — Sc, его — Sm"},
    {"Dragon: write miss M", protocolDragon, Op::Write, 3, "| M5", 5, ruleWriteMissModifiedUpdate, 2,
     " | Sc5 | Sm5 | ", "C2>3:5 U3:5",
     "Блок был в M у процессора2: он передаёт его процессору3, тот шлёт новые данные обратно; та копия — Sc, новая — Sm"},
    {"Dragon: write miss Sm", protocolDragon, Op::Write, 4, "Sc5 | Sm5 | Sc5", 5, ruleWriteMissOwnerUpdate, 2,
     "Sc5 | Sc5 | Sc5 | Sm5", "C2>4:5 U4:5",
     "Блок в Sm у процессора2: он передаёт его процессору4, тот шлёт новые данные во все копии; они — Sc, новая — Sm"},
    {"Dragon: evict Sm one Sc", protocolDragon, Op::Evict, 2, "Sc5 | Sm5", 5, ruleEvictSmLastSc, 0,
     "E5 |  |  | ", "W2:5",
     "Блок был в Sm у процессора2: перед удалением процессор2 записывает его в ОП; последняя копия в Sc становится E"},
    {"Dragon: evict Sm two Sc", protocolDragon, Op::Evict, 2, "Sc5 | Sm5 | Sc5", 5, ruleEvictSm, 0,
     "Sc5 |  | Sc5 | ", "W2:5",
     "Блок был в Sm у процессора2: перед удалением процессор2 записывает его в ОП; копии в Sc, если есть, остаются Sc"},
    {"Dragon: evict Sc one Sc", protocolDragon, Op::Evict, 1, "Sc5 | Sc5", 5, ruleEvictScLastTwo, 0,
     " | E5 |  | ", "",
     "Блок был в Sc у процессора1 и ещё в одном кэше: та копия остаётся единственной и становится E"},
    {"Dragon: evict Sc beside Sm", protocolDragon, Op::Evict, 1, "Sc5 | Sm5", 5, ruleEvictScBesideSm, 0,
     " | Sm5 |  | ", "",
     "Блок был в Sc у процессора1, а в другом кэше — в Sm: его копия удаляется, владелец остаётся в Sm"},
    {"Dragon: evict Sc among Sc", protocolDragon, Op::Evict, 1, "Sc5 | Sc5 | Sc5", 5, ruleEvictSc, 0,
     " | Sc5 | Sc5 | ", "",
     "Блок был в Sc у процессора1 и ещё в нескольких кэшах: его копия удаляется, остальные остаются Sc"},
    {"Firefly: read miss E", protocolFirefly, Op::Read, 2, "E5", 5, ruleReadMissFromCopy, 1,
     "S5 | S5 |  | ", "C1>2:5",
     "Блок есть в кэше процессора1 в E или S: процессор1 передаёт его в кэш процессора2, и все копии становятся S"},
    {"Firefly: read miss M", protocolFirefly, Op::Read, 2, "M5", 5, ruleReadMissFromDirty, 1,
     "S5 | S5 |  | ", "W1:5 C1>2:5",
     "Блок был в M у процессора1: процессор1 передаёт его в кэш процессора2 и заодно в ОП; обе копии становятся S"},
    {"Firefly: write hit S alone", protocolFirefly, Op::Write, 1, "S5", 5, ruleWriteHitSharedAlone, 0,
     "E5 |  |  | ", "U1:5",
     "Блок был в S у процессора1: новые данные идут по шине в ОП, других копий уже нет, и его копия становится E"},
    {"Firefly: write hit S beside", protocolFirefly, Op::Write, 1, "S5 | S5 | S5", 5, ruleWriteHitSharedBeside, 2,
     "S5 | S5 | S5 | ", "U1:5",
     "Блок в S у процессора1 и в других кэшах: новые данные идут по шине в ОП и во все копии, все остаются S"},
    {"Firefly: write miss S", protocolFirefly, Op::Write, 4, "S5 | S5", 5, ruleWriteMissFromCopy, 1,
     "S5 | S5 |  | S5", "C1>4:5 U4:5",
     "Блок есть у процессора1 в E или S: он передаёт его процессору4, тот шлёт новые данные в ОП и в копии; все — S"},
    {"Firefly: write miss M", protocolFirefly, Op::Write, 4, "| M5", 5, ruleWriteMissFromDirty, 2,
     " | S5 |  | S5", "W2:5 C2>4:5 U4:5",
     "Блок был в M у процессора2: он передаёт его процессору4 и в ОП, тот шлёт новые данные в ОП и в копию; обе — S"},
};
// clang-format on

class RuleReasons : public ::testing::TestWithParam<ReasonCase> {};

// Take the Dragon write miss on M: Before is "| M5" and processor 3 writes block 5. The step must
// report ruleWriteMissModifiedUpdate with owner 2, leave " | Sc5 | Sm5 | " and queue "C2>3:5
// U3:5". The reason then names processors 2 and 3, RuleSendsCacheToCache must be true and
// RuleWritesBack false. The checks are all EXPECT, so a changed rule shows every difference in one
// run.
TEST_P(RuleReasons, ChosenRuleItsReasonAndWhatTheStepDoes) {
    const ReasonCase& c = GetParam();
    Machine machine = StartingMachine(c.Protocol);
    SeedCaches(c.Before, machine);
    // Write is what remains after the other two, so a value added to Op would run as a write here
    // until it gets an arm of its own.
    const Act act = c.Operation == Op::Evict  ? Act::Evict
                    : c.Operation == Op::Read ? Act::Read
                                              : Act::Write;

    // The only step of the test. The queue starts empty, so whatever it holds afterwards comes
    // from this step alone.
    const StepResult result = Step(machine, {c.Processor, act, c.Block});

    EXPECT_EQ(result.Rule, c.Rule);
    EXPECT_EQ(result.Owner, c.Owner);
    // Asks for the reason of the rule and owner the step reported, not those of the row. If the
    // step takes another rule, the failure therefore prints the text a user of that rule would
    // get, next to the one expected. The requester is taken from the row because the text names it
    // as well.
    EXPECT_EQ(View(RuleReason(result.Rule, c.Processor, result.Owner)), c.Reason);
    EXPECT_EQ(DescribeCaches(machine), c.After);
    const std::string queue = DescribeQueue(machine);
    EXPECT_EQ(queue, c.Queue);
    // The rest of a queue entry is digits and marks, so finding the letter W is enough to tell a
    // write-back. The comparison works both ways: a rule said to write back must queue one, and a
    // rule said not to must queue none. Firefly's write hit on S counts as none: its new data
    // reaches memory as U1:5, not as a W transfer.
    EXPECT_EQ(RuleWritesBack(c.Rule), queue.find('W') != std::string::npos);
    // Independent of the check above, as one step may do both: Firefly's read miss on M queues
    // "W1:5 C1>2:5", so both answers must be true. Reads from memory and updates count for
    // neither.
    EXPECT_EQ(RuleSendsCacheToCache(c.Rule), queue.find('C') != std::string::npos);
}

// GoogleTest wants a different name for each row of a suite, and RowName supplies them; two rows
// must not end up with the same one.
INSTANTIATE_TEST_SUITE_P(EveryRule, RuleReasons, ::testing::ValuesIn(ReasonCases), RowName());

TEST(RuleReasonTable, EveryRuleHasARowAboveAndNoneIsNamedTwice) {
    std::set<std::uint8_t> rules;
    for (const ReasonCase& c : ReasonCases) {
        // insert reports false in second when the rule is already in the set, so the message names
        // the later of the two rows. The loop goes on and lists further repeats too.
        EXPECT_TRUE(rules.insert(c.Rule).second) << c.Name;
    }
    // The set holds distinct rules, so a repeated row cannot make up for a missing one. Raising
    // RuleCount without adding a row fails here.
    EXPECT_EQ(rules.size(), RuleCount);
    // Rules are numbered from 1, so 0 stands just below the first one and must give an empty text,
    // not some rule's reason.
    EXPECT_EQ(View(RuleReason(0, 1, 0)), "");
    // The same just past the last rule: the number after RuleCount gives an empty text as well, so
    // both ends of the range are held.
    EXPECT_EQ(View(RuleReason(RuleCount + 1, 1, 0)), "");
}

} // namespace
