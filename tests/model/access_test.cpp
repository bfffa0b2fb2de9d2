// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads and writes: each own state against each answer of the other caches.
#include "cache_notation.h"
#include "fake_window.h"
#include "row_name.h"

#include "block_access.h"
#include "busy_countdown.h"
#include "machine.h"
#include "protocol.h"
#include "step.h"
#include "transfer_queue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using row_printing::PrintTo;

// One access on seeded caches and what it must leave behind. Before may be written short, but
// After and Queue are compared character for character with the printed machine.
struct AccessCase {
    const char* Name;
    std::uint8_t Protocol;
    bool Read;
    std::uint8_t Processor;
    const char* Before;
    std::uint8_t Block;
    // DescribeCaches prints all four caches with their separators, so "E5" in Before corresponds
    // to "E5 |  |  | " here, trailing space included.
    const char* After;
    // Pending transfers in order. "W3:5 R1:5" is block 5 written back from cache 3 and then read
    // into cache 1; "C3>1:5" is the same block sent straight from cache 3 to cache 1.
    const char* Queue;
    const char* Sentence; // empty: no history line
};

// clang-format off
const AccessCase AccessCases[] = {
    // Read hits change nothing.
    {"read hit M", protocolMesi, true, 1, "M5 | I5", 5, "M5 | I5 |  | ", "", ""},
    {"read hit E", protocolMesi, true, 1, "E5", 5, "E5 |  |  | ", "", ""},
    {"read hit S", protocolMesi, true, 1, "S5 | S5", 5, "S5 | S5 |  | ", "", ""},
    // Read misses.
    {"read miss, no copy anywhere", protocolMesi, true, 1, "", 5, "E5 |  |  | ", "R1:5",
     "В кэш процессора1 записан блок №5"},
    {"read miss, only invalid copies gives E", protocolMesi, true, 1, "I5 | I5", 5, "E5 | I5 |  | ", "R1:5",
     "В кэш процессора1 записан блок №5"},
    {"read miss, an E copy elsewhere", protocolMesi, true, 2, "E5", 5, "S5 | S5 |  | ", "R2:5",
     "В кэш процессора2 записан блок №5"},
    {"read miss, S copies elsewhere", protocolMesi, true, 4, "S12 | E1 S12", 12, "S12 | E1 S12 |  | S12", "R4:12",
     "В кэш процессора4 записан блок №12"},
    {"read miss, an M copy elsewhere", protocolMesi, true, 1, "I5 | I5 | M5", 5, "S5 | I5 | S5 | ", "W3:5 R1:5",
     "Из кэша процессора3 блок №5 записан в ОП, а из ОП записан в кэш процессора1"},
    {"read miss lands on an earlier invalid line", protocolMesi, true, 1, "I3 I5 | M5", 5, "S5 I5 | S5 |  | ",
     "W2:5 R1:5", "Из кэша процессора2 блок №5 записан в ОП, а из ОП записан в кэш процессора1"},
    // Write hits.
    {"write hit M", protocolMesi, false, 2, "| M7", 7, " | M7 |  | ", "", ""},
    {"write hit E", protocolMesi, false, 2, "| E3 E7", 7, " | E3 M7 |  | ", "", "В кэше процессора2 модифицирован блок №7"},
    {"write hit S invalidates every other copy", protocolMesi, false, 3, "S7 | | S7 | S7", 7, "I7 |  | M7 | I7",
     "", "В кэше процессора3 модифицирован блок №7"},
    {"write hit S behind an invalid line", protocolMesi, false, 1, "I3 S5 | S5", 5, "M5 I5 | I5 |  | ", "",
     "В кэше процессора1 модифицирован блок №5"},
    // Write misses.
    {"write miss, no copy anywhere", protocolMesi, false, 1, "", 10, "M10 |  |  | ", "R1:10",
     "В кэш процессора1 записан и модифицирован блок №10"},
    {"write miss, only invalid copies", protocolMesi, false, 1, "I5 | I5", 5, "M5 | I5 |  | ", "R1:5",
     "В кэш процессора1 записан и модифицирован блок №5"},
    {"write miss, an E copy elsewhere: no write-back", protocolMesi, false, 1, "| E5", 5, "M5 | I5 |  | ", "R1:5",
     "В кэш процессора1 записан и модифицирован блок №5"},
    {"write miss, S copies elsewhere", protocolMesi, false, 3, "S5 | S5", 5, "I5 | I5 | M5 | ", "R3:5",
     "В кэш процессора3 записан и модифицирован блок №5"},
    {"write miss, an M copy elsewhere", protocolMesi, false, 3, "| | | M11", 11, " |  | M11 | I11", "W4:11 R3:11",
     "Из кэша процессора4 блок №11 записан в ОП, а из ОП в кэш процессора3 и модифицирован там"},
    // MSI: without E a lone reader takes S, and its first write is an upgrade.
    {"MSI: read miss, no copy anywhere gives S", protocolMsi, true, 1, "", 5, "S5 |  |  | ",
     "R1:5", "В кэш процессора1 записан блок №5"},
    {"MSI: read miss, only invalid copies gives S", protocolMsi, true, 2, "I5 | I5", 5,
     "I5 | S5 |  | ", "R2:5", "В кэш процессора2 записан блок №5"},
    {"MSI: write hit S with no other copy is an upgrade", protocolMsi, false, 1, "S5", 5,
     "M5 |  |  | ", "", "В кэше процессора1 модифицирован блок №5"},
    {"MSI: read miss, an M copy elsewhere", protocolMsi, true, 1, "| M5", 5, "S5 | S5 |  | ",
     "W2:5 R1:5", "Из кэша процессора2 блок №5 записан в ОП, а из ОП записан в кэш процессора1"},
    // MOESI: the owner, M or O wherever it stands, sends the block cache to cache.
    {"MOESI: read miss, no copy anywhere gives E", protocolMoesi, true, 1, "", 5, "E5 |  |  | ",
     "R1:5", "В кэш процессора1 записан блок №5"},
    {"MOESI: read hit O", protocolMoesi, true, 1, "O5 | S5", 5, "O5 | S5 |  | ", "", ""},
    {"MOESI: read miss, an M copy elsewhere becomes O", protocolMoesi, true, 1, "I5 | I5 | M5", 5,
     "S5 | I5 | O5 | ", "C3>1:5", "Из кэша процессора3 блок №5 передан в кэш процессора1"},
    {"MOESI: read miss finds the O copy behind S copies", protocolMoesi, true, 4, "S5 | S5 | O5", 5,
     "S5 | S5 | O5 | S5", "C3>4:5", "Из кэша процессора3 блок №5 передан в кэш процессора4"},
    {"MOESI: read miss, only S copies after the owner left", protocolMoesi, true, 3, "S5 | S5", 5,
     "S5 | S5 | S5 | ", "R3:5", "В кэш процессора3 записан блок №5"},
    {"MOESI: write hit O invalidates every other copy", protocolMoesi, false, 2, "S5 | O5 | S5", 5,
     "I5 | M5 | I5 | ", "", "В кэше процессора2 модифицирован блок №5"},
    {"MOESI: write hit S invalidates the owner too", protocolMoesi, false, 1, "S5 | O5", 5,
     "M5 | I5 |  | ", "", "В кэше процессора1 модифицирован блок №5"},
    {"MOESI: write miss, an M copy elsewhere", protocolMoesi, false, 3, "| | | M11", 11,
     " |  | M11 | I11", "C4>3:11",
     "Из кэша процессора4 блок №11 передан в кэш процессора3 и модифицирован там"},
    {"MOESI: write miss, an O copy and S copies", protocolMoesi, false, 4, "S5 | O5 | S5", 5,
     "I5 | I5 | I5 | M5", "C2>4:5",
     "Из кэша процессора2 блок №5 передан в кэш процессора4 и модифицирован там"},
};
// clang-format on

class Access : public ::testing::Test {
  protected:
    // The tests that go through AccessBlock work on the shared model and the fake window, so both
    // are reset before each test. Otherwise lines, busy ticks or history would leak from one test
    // into the next.
    void SetUp() override {
        ResetModel();
        Fake = {};
    }
};

// Takes the parameter through WithParamInterface because Access already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class Transitions : public Access, public ::testing::WithParamInterface<AccessCase> {};

// Each row as the step itself runs it, on a machine of the test's own.
TEST_P(Transitions, AcceptedAccess) {
    const AccessCase& c = GetParam();
    Machine machine = StartingMachine(c.Protocol);
    SeedCaches(c.Before, machine);

    // Calls Step directly, so the sentences and the caption come back in the result and not
    // through the fake window's history.
    const StepResult result =
        Step(machine, {c.Processor, c.Read ? Act::Read : Act::Write, c.Block});

    EXPECT_FALSE(result.Refused);
    EXPECT_EQ(View(result.Caption), "");
    // Zero is the number that names no rule. A read hit shows no sentence and queues no transfer,
    // yet it must still report the rule it followed.
    EXPECT_NE(result.Rule, 0);
    EXPECT_EQ(DescribeCaches(machine), c.After);
    EXPECT_EQ(DescribeQueue(machine), c.Queue);
    // Even a hit that moves nothing keeps the machine busy for one tick.
    EXPECT_EQ(machine.BusyTicks, 1);
    // Looks at the first character, so a row without a sentence must hold an empty string, not a
    // null pointer.
    if (*c.Sentence != '\0') {
        // An ASSERT, because the next line reads the first sentence and that entry means something
        // only if one was written.
        ASSERT_EQ(result.SentenceCount, 1u);
        EXPECT_EQ(View(result.Sentences[0]), c.Sentence);
    } else {
        EXPECT_EQ(result.SentenceCount, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Access, Transitions, ::testing::ValuesIn(AccessCases), RowName());

// Ticks until the busy period ends, as the timer would.
void Drain() {
    Transfer shown{};
    // The limit of 1000 ticks ends the loop if the countdown never reaches zero, so a broken
    // countdown fails the test and does not hang it. The transfers handed out on the way are
    // ignored.
    for (int tick = 0; tick < 1000 && BusyTicks != 0; ++tick) {
        CountDownTick(shown);
    }
}

// The steps share one set of caches, so each row's After is the next row's starting point. Block 5
// goes from E in cache 1 to S in two caches, then to M in cache 3 with the others invalid. The
// last read makes cache 3 write back and turns cache 1's invalid line into S.
TEST_F(Access, FourStepsOnBlockFive) {
    // Inside this test the local type hides the model's function of the same name.
    struct Step {
        std::uint8_t Processor;
        bool Read;
        const char* After;
        const char* Queue;
        const char* Sentence;
    };
    const Step steps[] = {
        {1, true, "E5 |  |  | ", "R1:5", "В кэш процессора1 записан блок №5"},
        {2, true, "S5 | S5 |  | ", "R2:5", "В кэш процессора2 записан блок №5"},
        {3, false, "I5 | I5 | M5 | ", "R3:5", "В кэш процессора3 записан и модифицирован блок №5"},
        {1, true, "S5 | I5 | S5 | ", "W3:5 R1:5",
         "Из кэша процессора3 блок №5 записан в ОП, а из ОП записан в кэш процессора1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Sentence);
        // AccessBlock takes just the block number; the processor and the kind of access come from
        // the window, which is why they are set on the fake one first.
        Fake.Processor = step.Processor;
        Fake.Read = step.Read;
        // Cleared so that the single entry expected below is this step's own sentence.
        Fake.History.clear();
        EXPECT_EQ(View(AccessBlock(5)), "");
        EXPECT_EQ(DescribeCaches(), step.After);
        EXPECT_EQ(DescribeQueue(), step.Queue);
        ASSERT_EQ(Fake.History.size(), 1u);
        EXPECT_EQ(Fake.History[0], step.Sentence);
        // The caches and the queue are compared before this point, while the transfers are still
        // pending. Without the wait, the next access would find the model busy and be refused.
        Drain();
    }
}

TEST_F(Access, RefusedWhileBusyChangesNothing) {
    // The second transfer of a read that took a Modified copy is still to be shown.
    SeedCaches("S5 | S5");
    // The busy state is set by hand, with no access before it, so the test knows the exact tick
    // count and queue that the refused click must leave alone.
    BusyTicks = 12;
    SeedQueue("R1:5");
    Fake.Read = false;

    const Text caption = AccessBlock(7);

    // A refused click answers with the caption of its block, where an accepted one answers with an
    // empty text.
    EXPECT_EQ(View(caption), "блок 7");
    // An accepted write of block 7 would have added a modified line to one of the caches.
    EXPECT_EQ(DescribeCaches(), "S5 | S5 |  | ");
    EXPECT_EQ(DescribeQueue(), "R1:5") << "a refused click moved a pending transfer";
    EXPECT_EQ(BusyTicks, 12);
    EXPECT_TRUE(Fake.History.empty());
}

TEST_F(Access, TheLongestSentenceFitsItsRoom) {
    // A write that takes another cache's Modified copy of a two-digit block:
    // the longest sentence, whose size text.h gives. A Text filled to its room
    // may have dropped a tail, so the sentence must stay below it.
    SeedCaches("| | | M12");
    Fake.Processor = 3;
    Fake.Read = false;
    AccessBlock(12);
    ASSERT_EQ(Fake.History.size(), 1u);
    EXPECT_EQ(Fake.History[0],
              "Из кэша процессора4 блок №12 записан в ОП, а из ОП в кэш процессора3 и "
              "модифицирован там");
    // The size is in bytes, not characters: 66 Cyrillic letters at two bytes, "№" at three, and 21
    // spaces, digits and punctuation at one make 132 + 3 + 21 = 156.
    EXPECT_EQ(Fake.History[0].size(), 156u);
    EXPECT_LT(Fake.History[0].size(), std::size_t{Text::Room});
}

TEST_F(Access, RefusedOnTwoDigitBlocks) {
    // One remaining tick with nothing in the queue is enough for a refusal: the tick count
    // decides, not a pending transfer.
    BusyTicks = 1;
    EXPECT_EQ(View(AccessBlock(12)), "блок 12");
    EXPECT_EQ(DescribeQueue(), "");
}

} // namespace
