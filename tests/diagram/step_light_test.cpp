// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Each kind of step lights the arrows the caches took and leaves the markers
// where the block then stands; the phrase a screen reader hears says the same.
#include "cache_notation.h"
#include "row_name.h"

#include "step_light.h"
#include "step_phrase.h"

#include "lesson_writer.h"

#include "protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using row_printing::PrintTo;

// No line at all is written as a dash, which keeps it apart from I, a line that is there but
// invalid: "P1 I -> S" and "P1 - -> S" are different misses.
std::string Name(std::uint8_t state) {
    return state == csEmpty ? "-" : std::string(StateLetter(state));
}

// "P1 - -> S; P3 M ~> S": each cache's arrows, -> its own, ~> another's step.
std::string Lit(const StepLight& light) {
    // The bits in Taken are numbered by the table of the light's own protocol, so the arrows must
    // be looked up in that same table; under another protocol the same bit may name a different
    // arrow.
    const DiagramArrows& arrows = ArrowsOf(light.Protocol);
    std::string text;
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        std::string taken;
        // Arrows count from 1 and come out in table order, not in the order they were taken. Each
        // is one bit, so it is written once however many lines took it: clearing M1 S2 M3 gives "M
        // -> -, S -> -", with M named once for two lines.
        for (std::uint8_t a = 1; a <= arrows.Count; ++a) {
            if ((light.Taken[p - 1] & ArrowBit(a)) != 0) {
                const DiagramArrow& arrow = arrows.Arrows[a];
                taken += (taken.empty() ? "" : ", ") + Name(arrow.From) +
                         (arrow.Kind == ArrowKind::Own ? " -> " : " ~> ") + Name(arrow.To);
            }
        }
        // A cache that took no arrow is left out, number and all, so a row also fails when a cache
        // lights an arrow it should not. With nothing lit the text is empty, as the clear of an
        // empty cache expects.
        if (!taken.empty()) {
            text += (text.empty() ? "P" : "; P") + std::to_string(p) + ' ' + taken;
        }
    }
    return text;
}

// The rows fill these fields by position, so a field added or moved here must be added or moved in
// every row of the table.
struct LitCase {
    const char* Name;
    std::uint8_t Protocol;
    // The caches from processor 1 on, parted by bars, each line as its state and block: "| | M5"
    // gives processor 3 a Modified block 5 and leaves the others empty. Caches after the last one
    // named are empty too.
    const char* Before;
    // Processor, operation and block, in that order; a clear concerns no single block and carries
    // 0.
    LessonStep Step;
    const char* Lit;
    const char* Markers; // the block in each cache after the step
    const char* Phrase;
};

// clang-format off
const LitCase LitCases[] = {
    {"read miss to E", protocolMesi, "", {1, opRead, 5}, "P1 - -> E", "E - - -",
     "Процессор1 читает блок 5. Процессор1: нет строки → E. Шина: BusRd — других копий нет."},
    {"read miss from an Invalid line", protocolMesi, "I5 | M5", {1, opRead, 5},
     "P1 I -> S; P2 M ~> S", "S S - -",
     "Процессор1 читает блок 5. Процессор1: I → S. Процессор2: M → S, запись в ОП."},
    {"read miss to S beside a clean copy", protocolMesi, "| | E5", {1, opRead, 5},
     "P1 - -> S; P3 E ~> S", "S - S -",
     "Процессор1 читает блок 5. Процессор1: нет строки → S. Процессор3: E → S."},
    {"read of a Modified copy", protocolMesi, "| | M5", {1, opRead, 5}, "P1 - -> S; P3 M ~> S",
     "S - S -",
     "Процессор1 читает блок 5. Процессор1: нет строки → S. Процессор3: M → S, запись в ОП."},
    {"read of a Modified copy under MOESI", protocolMoesi, "| | M5", {1, opRead, 5},
     "P1 - -> S; P3 M ~> O", "S - O -",
     "Процессор1 читает блок 5. Процессор1: нет строки → S. Процессор3: M → O, передача в "
     "кэш процессора1."},
    {"read miss to S under MSI", protocolMsi, "", {2, opRead, 5}, "P2 - -> S", "- S - -",
     "Процессор2 читает блок 5. Процессор2: нет строки → S. Шина: BusRd — других копий нет."},
    {"upgrade of the only Shared copy under MSI", protocolMsi, "S3", {1, opWrite, 3}, "P1 S -> M",
     "M - - -",
     "Процессор1 записывает в блок 3. Процессор1: S → M. Шина: BusUpgr — других копий нет."},
    {"write miss with no copy", protocolMesi, "", {2, opWrite, 3}, "P2 - -> M", "- M - -",
     "Процессор2 записывает в блок 3. Процессор2: нет строки → M. Шина: BusRdX — других копий "
     "нет."},
    {"an update of a Dragon copy, which keeps its state", protocolDragon, "Sc5 | Sc5",
     {1, opWrite, 5}, "P1 Sc -> Sm", "Sm Sc - -",
     "Процессор1 записывает в блок 5. Процессор1: Sc → Sm."},
    {"write hit on E, no bus", protocolMesi, "E3", {1, opWrite, 3}, "P1 E -> M", "M - - -",
     "Процессор1 записывает в блок 3. Процессор1: E → M."},
    {"read hit", protocolMesi, "M5", {1, opRead, 5}, "P1 M -> M", "M - - -",
     "Процессор1 читает блок 5. Процессор1: остаётся M."},
    {"write hit on S", protocolMesi, "S5 | S5 | S5", {2, opWrite, 5},
     "P1 S ~> I; P2 S -> M; P3 S ~> I", "I M I -",
     "Процессор2 записывает в блок 5. Процессор1: S → I. Процессор2: S → M. Процессор3: S → I."},
    {"write miss over a Modified copy", protocolMesi, "| M5", {4, opWrite, 5},
     "P2 M ~> I; P4 - -> M", "- I - M",
     "Процессор4 записывает в блок 5. Процессор2: M → I, запись в ОП. Процессор4: нет строки → M."},
    {"eviction of one of the last two Shared copies", protocolMesi, "S5 | S5", {1, opEvict, 5},
     "P1 S -> -; P2 S ~> E", "- E - -",
     "Процессор1 удаляет блок 5 из своего кэша. Процессор1: S → нет строки. Процессор2: S → E."},
    {"the same eviction under MSI", protocolMsi, "S5 | S5", {1, opEvict, 5}, "P1 S -> -",
     "- S - -", "Процессор1 удаляет блок 5 из своего кэша. Процессор1: S → нет строки."},
    {"eviction of a Modified line", protocolMesi, "M5", {1, opEvict, 5}, "P1 M -> -", "- - - -",
     "Процессор1 удаляет блок 5 из своего кэша. Процессор1: M → нет строки, запись в ОП."},
    {"eviction of a block not held", protocolMesi, "E6", {1, opEvict, 5}, "P1 - -> -",
     "- - - -", "Процессор1 удаляет блок 5 из своего кэша. Процессор1: остаётся без строки."},
    {"clear", protocolMesi, "M1 S2 M3 | S2", {1, opClear, 0}, "P1 M -> -, S -> -; P2 S ~> E", "",
     "Процессор1 очищает свой кэш: удалено строк 3. Процессор1: M → нет строки, запись в ОП; S "
     "→ нет строки. Процессор2: S → E."},
    {"clear of an empty cache", protocolMesi, "| S2", {1, opClear, 0}, "", "",
     "Процессор1 очищает свой кэш, он уже пуст. Ни один кэш не меняется."},
};
// clang-format on

class LightsStep : public testing::TestWithParam<LitCase> {};

// Runs one row's step on a seeded machine, then checks the three things the light yields: its
// arrows, its markers and its phrase. The checks are EXPECTs, so a wrong arrow does not hide a
// wrong phrase.
TEST_P(LightsStep, TheArrowsTakenAndWhereTheBlockStands) {
    const LitCase& c = GetParam();
    Machine machine = StartingMachine(c.Protocol);
    // The seed has to be in place before the step runs, since the arrows start from the states the
    // copies hold at that moment.
    SeedCaches(c.Before, machine);
    StepLight light{};
    RunLitStep(machine, c.Step, light);
    EXPECT_EQ(Lit(light), c.Lit);
    // A clear has no block to place, so its markers are empty text. Otherwise all four caches are
    // written in order: when processor 4 writes block 5 over processor 2's Modified copy, the
    // result is "- I - M".
    const std::string markers =
        HasBlock(c.Step) ? FormatBlockStates({c.Step.Block, light.Outcome.After}) : "";
    EXPECT_EQ(markers, c.Markers);
    EXPECT_EQ(StepPhrase(light), c.Phrase);
}

// Makes a separate test of each row, so one failing row does not stop the rest. The names made for
// the rows must differ from one another, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Steps, LightsStep, testing::ValuesIn(LitCases), RowName());

} // namespace
