// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Steps run as clicks on an idle window: their sentences, their transfers in
// the order shown, and what is observed of the caches afterwards.
#include "cache_notation.h"
#include "row_name.h"

#include "lesson_writer.h"
#include "step_effect.h"

#include "machine.h"
#include "protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using row_printing::PrintTo;

// Joins the first SentenceCount entries of outcome.Sentences with " / ", so a row compares both
// the number of sentences and their order as one string. A step that shows nothing gives an empty
// string.
std::string Sentences(const StepResult& outcome) {
    std::string text;
    for (std::uint8_t i = 0; i < outcome.SentenceCount; ++i) {
        text += (i > 0 ? " / " : "") + std::string(View(outcome.Sentences[i]));
    }
    return text;
}

// Joins the transfers by spaces in the order they stand in the result. Because the order is kept,
// "W2:5 R1:5" also checks that the write-back comes before the read.
std::string Transfers(const StepResult& outcome) {
    std::string text;
    for (std::uint8_t i = 0; i < outcome.TransferCount; ++i) {
        text += (i > 0 ? " " : "") + DescribeTransfer(outcome.Transfers[i]);
    }
    return text;
}

struct StepCase {
    const char* Name;
    const char* Before;
    LessonStep Step;
    const char* Caches;
    const char* Sentences;
    const char* Transfers;
    // For a read or write, the state in which the acting cache held the block before the step: the
    // write hit on S expects csShared although the line ends as M. The evict and clear rows expect
    // csEmpty even where a line was held.
    std::uint8_t OwnState;
    // Copies in other caches that the step turned invalid. The write by processor 3 on "S5 | S5 |
    // S5" gives 2, since its own line becomes M and does not count.
    std::uint8_t Invalidated;
};

// clang-format off
const StepCase StepCases[] = {
    {"read miss", "", {1, opRead, 5}, "E5 | | |", "В кэш процессора1 записан блок №5", "R1:5", csEmpty, 0},
    {"read hit: nothing shown", "E5", {1, opRead, 5}, "E5 | | |", "", "", csExclusive, 0},
    {"read miss on a Modified copy: write-back first", "| M5", {1, opRead, 5}, "S5 | S5 | |",
     "Из кэша процессора2 блок №5 записан в ОП, а из ОП записан в кэш процессора1", "W2:5 R1:5",
     csEmpty, 0},
    {"write hit S invalidates the others", "S5 | S5 | S5", {3, opWrite, 5}, "I5 | I5 | M5 |",
     "В кэше процессора3 модифицирован блок №5", "", csShared, 2},
    {"write miss on a Modified copy", "M5", {4, opWrite, 5}, "I5 | | | M5",
     "Из кэша процессора1 блок №5 записан в ОП, а из ОП в кэш процессора4 и модифицирован там",
     "W1:5 R4:5", csEmpty, 1},
    {"evict a Modified line", "M5 E6", {1, opEvict, 5}, "E6 | | |",
     "Из кэша процессора1 удалён блок №5", "W1:5", csEmpty, 0},
    {"evict a block not held", "E6", {1, opEvict, 5}, "E6 | | |", "", "", csEmpty, 0},
    {"clear writes back each Modified line in order", "M1 S2 M3 | S2", {1, opClear, 0},
     "| E2 | |",
     "Из кэша процессора1 удалён блок №1 / Из кэша процессора1 удалён блок №2 / "
     "Из кэша процессора1 удалён блок №3",
     "W1:1 W1:3", csEmpty, 0},
};
// clang-format on

class RunsStep : public testing::TestWithParam<StepCase> {};

TEST_P(RunsStep, AsAClickOnAnIdleWindow) {
    const StepCase& c = GetParam();
    Machine machine = StartingMachine(protocolMesi);
    SeedCaches(c.Before, machine);
    const StepResult outcome = RunStep(machine, c.Step);
    EXPECT_EQ(FormatCaches(ObserveCaches(machine)), c.Caches);
    EXPECT_EQ(Sentences(outcome), c.Sentences);
    EXPECT_EQ(Transfers(outcome), c.Transfers);
    EXPECT_EQ(outcome.OwnState, c.OwnState);
    EXPECT_EQ(InvalidatedCopies(outcome), c.Invalidated);
    // The transfers come back in the outcome, so the machine itself must be left with no busy
    // ticks and an empty queue.
    EXPECT_EQ(machine.BusyTicks, 0) << "the next step finds the machine idle";
    EXPECT_EQ(DescribeQueue(machine), "");
}

INSTANTIATE_TEST_SUITE_P(Steps, RunsStep, testing::ValuesIn(StepCases), RowName());

// Four writes follow one another on one machine with nothing waited for in between. Each takes
// block 7 from the previous writer, whose copy turns invalid, hence I7 three times and then M7.
TEST(RunStep, NoReadOrWriteOfALessonIsRefused) {
    Machine machine = StartingMachine(protocolMesi);
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        const StepResult outcome = RunStep(machine, {p, opWrite, 7});
        EXPECT_EQ(outcome.SentenceCount, 1) << "processor " << int(p);
    }
    EXPECT_EQ(FormatCaches(ObserveCaches(machine)), "I7 | I7 | I7 | M7");
}

TEST(ObserveBlock, ACacheHoldingTheBlockTwiceAnswersByItsValidLine) {
    Machine machine = StartingMachine(protocolMesi);
    SeedCaches("I5 M5 | I5 | | E6", machine);
    EXPECT_EQ(FormatBlockExpect(ObserveBlock(machine, 5)), "expect block 5: M I - -");
    EXPECT_EQ(FormatBlockExpect(ObserveBlock(machine, 6)), "expect block 6: - - - E");
}

} // namespace
