// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Evicting one block and clearing a whole cache.
#include "cache_notation.h"
#include "fake_window.h"
#include "row_name.h"

#include "block_eviction.h"
#include "busy_countdown.h"
#include "machine.h"
#include "protocol.h"
#include "step.h"
#include "transfer_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using row_printing::PrintTo;

// Checks what removing a block does to the four caches, the transfer queue, the countdown and the
// log. The table rows drive Step on a Machine local to the test, while the clearing tests call
// ClearCache, which works on the model's globals and the fake window. Both kinds seed their state
// from short strings and compare the outcome in the same notation. The fixture resets the globals
// ahead of each test, since they would otherwise carry over from the one before.
struct EvictCase {
    const char* Name;
    std::uint8_t Protocol;
    std::uint8_t Processor;
    // Bars part the caches of processors 1 to 4, and entries stand in line order, each a state and
    // a block number. Trailing caches may be left out.
    const char* Before;
    const char* QueueBefore;
    std::uint8_t BusyBefore;
    std::uint8_t Block;
    // Written with all three bars even where Before stops short: "E5 S7" comes back as "E5 S7 |  |
    // | ".
    const char* After;
    const char* Queue;
    // 2 wherever a line was removed, even when BusyBefore was 15. A block not held leaves the
    // value alone (13 stays 13), except when all twelve lines are taken: then 0 becomes 2 although
    // nothing is removed.
    std::uint8_t BusyAfter;
    // False in the rows whose block is not held, including the full cache that restarts the
    // countdown.
    bool Logged;
};

// Block 4 stands twice, as I4 and M4, so that all twelve lines are taken while block 3 is missing.
const char* const FullWithoutThree = "M1 E2 I4 M4 M5 M6 M7 M8 M9 M10 M11 M12";

// clang-format off
const EvictCase EvictCases[] = {
    {"block not held: nothing at all", protocolMesi, 1, "E5 S7", "", 0, 9, "E5 S7 |  |  | ", "", 0, false},
    {"block not held, busy left as it was", protocolMesi, 1, "E5 S7", "", 13, 9, "E5 S7 |  |  | ", "", 13, false},
    {"full cache without the block restarts the countdown", protocolMesi, 1, FullWithoutThree, "", 0, 3,
     "M1 E2 I4 M4 M5 M6 M7 M8 M9 M10 M11 M12 |  |  | ", "", 2, false},
    {"Shared with one other copy: it becomes Exclusive", protocolMesi, 1, "S7 | S7", "", 0, 7, " | E7 |  | ", "",
     2, true},
    {"Shared with two other copies: they stay Shared", protocolMesi, 1, "S7 | S7 | S7", "", 0, 7,
     " | S7 | S7 | ", "", 2, true},
    {"the second of three Shared copies leaves one Exclusive", protocolMesi, 2, "| S7 | S7", "", 0, 7,
     " |  | E7 | ", "", 2, true},
    {"invalid copies do not count as Shared", protocolMesi, 1, "S7 | S7 I7 | I7", "", 0, 7, " | E7 I7 | I7 | ",
     "", 2, true},
    {"Modified is written back", protocolMesi, 1, "M3", "", 0, 3, " |  |  | ", "W1:3", 2, true},
    {"Invalid is removed, no transfer, no other cache changes", protocolMesi, 1, "I5 | E5", "", 0, 5,
     " | E5 |  | ", "", 2, true},
    {"Exclusive is removed, lines below move up", protocolMesi, 1, "M1 E2 S3", "", 0, 2, "M1 S3 |  |  | ", "", 2,
     true},
    {"the Shared line goes before the Invalid one", protocolMesi, 1, "S5 I5", "", 0, 5, "I5 |  |  | ", "", 2,
     true},
    {"line 12 ends empty", protocolMesi, 4, "||| M1 M2 M3 M4 M5 M6 M7 M8 M9 M10 M11 M12", "", 0, 1,
     " |  |  | M2 M3 M4 M5 M6 M7 M8 M9 M10 M11 M12", "W4:1", 2, true},
    {"while a transfer is on show: queued behind, shown two ticks on", protocolMesi, 1, "M3 | S5",
     "R2:5", 15, 3, " | S5 |  | ", "R2:5 W1:3", 2, true},
    {"MSI: Shared with one other copy: it stays Shared", protocolMsi, 1, "S7 | S7", "", 0, 7,
     " | S7 |  | ", "", 2, true},
    {"MSI: the only Shared copy goes", protocolMsi, 2, "| S7", "", 0, 7, " |  |  | ", "", 2, true},
    {"MOESI: Owned is written back, Shared copies stay", protocolMoesi, 1, "O7 | S7 | S7", "", 0, 7,
     " | S7 | S7 | ", "W1:7", 2, true},
    {"MOESI: Owned beside one Shared copy: it becomes Exclusive", protocolMoesi, 1, "O7 | I7 | S7",
     "", 0, 7, " | I7 | E7 | ", "W1:7", 2, true},
    {"MOESI: Owned alone is written back", protocolMoesi, 3, "| | O7", "", 0, 7, " |  |  | ", "W3:7",
     2, true},
    {"MOESI: Shared beside the owner: it stays Owned", protocolMoesi, 2, "O7 | S7", "", 0, 7,
     "O7 |  |  | ", "", 2, true},
    {"MOESI: Shared beside the owner and another Shared copy", protocolMoesi, 2, "O7 | S7 | S7", "",
     0, 7, "O7 |  | S7 | ", "", 2, true},
    {"MOESI: one of the last two Shared copies leaves the other Exclusive", protocolMoesi, 1,
     "S7 | S7", "", 0, 7, " | E7 |  | ", "", 2, true},
    {"MOESI: Owned, while a transfer is on show: queued behind", protocolMoesi, 1, "O3 | S3 S5 | O5",
     "C3>2:5", 15, 3, " | E3 S5 | O5 | ", "C3>2:5 W1:3", 2, true},
};
// clang-format on

class Eviction : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetModel();
        Fake = {};
    }
};

// Eviction derives from plain Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class EvictBlockRows : public Eviction, public ::testing::WithParamInterface<EvictCase> {};

// Each row as the step itself runs it, on a machine of the test's own.
TEST_P(EvictBlockRows, EvictBlock) {
    const EvictCase& c = GetParam();
    Machine machine = StartingMachine(c.Protocol);
    SeedCaches(c.Before, machine);
    SeedQueue(c.QueueBefore, machine);
    // Set after the seeding, so the step starts from exactly BusyBefore.
    machine.BusyTicks = c.BusyBefore;

    const StepResult result = Step(machine, {c.Processor, Act::Evict, c.Block});

    // Holds for the rows without the block too: removing what is not there is an accepted step
    // with no effect on the caches.
    EXPECT_FALSE(result.Refused);
    EXPECT_EQ(DescribeCaches(machine), c.After);
    EXPECT_EQ(DescribeQueue(machine), c.Queue);
    EXPECT_EQ(machine.BusyTicks, c.BusyAfter);
    if (c.Logged) {
        // ASSERT, not EXPECT: it leaves the test before Sentences[0] is read when there is no
        // sentence.
        ASSERT_EQ(result.SentenceCount, 1u);
        EXPECT_EQ(View(result.Sentences[0]), "Из кэша процессора" + std::to_string(c.Processor) +
                                                 " удалён блок №" + std::to_string(c.Block));
    } else {
        EXPECT_EQ(result.SentenceCount, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Eviction, EvictBlockRows, ::testing::ValuesIn(EvictCases), RowName());

TEST_F(Eviction, ClearGoesFromTheTop) {
    SeedCaches("| M4 I9 M2 | S9");
    // The processor chosen in the fake window is the one whose cache ClearCache empties.
    Fake.Processor = 2;

    ClearCache();

    EXPECT_EQ(DescribeCaches(), " |  | S9 | ");
    // I9 lies between the two Modified lines and queues nothing, so three removals give two
    // write-backs.
    EXPECT_EQ(DescribeQueue(), "W2:4 W2:2");
    // Three removals still end at 2: each restarts the countdown, they do not add up.
    EXPECT_EQ(BusyTicks, 2);
    const std::vector<std::string> rows = {"Из кэша процессора2 удалён блок №4",
                                           "Из кэша процессора2 удалён блок №9",
                                           "Из кэша процессора2 удалён блок №2"};
    EXPECT_EQ(Fake.History, rows);
}

TEST_F(Eviction, ClearingAnEmptyCacheDoesNothing) {
    SeedCaches("M1");
    // Neither 0 nor 2, so both a reset and a restart of the countdown would show.
    BusyTicks = 7;
    Fake.Processor = 3;

    ClearCache();

    EXPECT_EQ(DescribeCaches(), "M1 |  |  | ");
    EXPECT_EQ(BusyTicks, 7);
    EXPECT_TRUE(Fake.History.empty());
}

TEST_F(Eviction, ClearTurnsTheLastSharedCopyExclusive) {
    // Block 3 has one copy left after the clearing and turns E; block 4 has two left, which stay
    // S.
    SeedCaches("S3 S4 | S3 | S4 | S4");
    Fake.Processor = 1;
    ClearCache();
    EXPECT_EQ(DescribeCaches(), " | E3 | S4 | S4");
}

TEST_F(Eviction, MoesiClearWritesBackModifiedAndOwnedLines) {
    CurrentProtocol = protocolMoesi;
    // One line of each kind: O3 and M4 are written back, S5 and E6 go without a transfer. S3 is
    // the last copy of its block and turns E, while O5 keeps its state.
    SeedCaches("O3 M4 S5 E6 | S3 | O5");
    Fake.Processor = 1;

    ClearCache();

    EXPECT_EQ(DescribeCaches(), " | E3 | O5 | ");
    EXPECT_EQ(DescribeQueue(), "W1:3 W1:4");
    EXPECT_EQ(Fake.History.size(), 4u);
}

TEST_F(Eviction, FourteenPendingTransfersAllFit) {
    // Two transfers of a write still pending, then twelve write-backs.
    SeedCaches("M1 M2 M3 M4 M5 M6 M7 M8 M9 M10 M11 M12");
    // The shape of a write miss on another cache's M copy: processor 2 writes block 12 back, then
    // processor 1 reads it. With twelve write-backs behind them, the queue holds 2 + 12 = 14.
    SeedQueue("W2:12 R1:12");
    BusyTicks = 1;
    Fake.Processor = 1;

    ClearCache();

    EXPECT_EQ(DescribeQueue(), "W2:12 R1:12 W1:1 W1:2 W1:3 W1:4 W1:5 W1:6 W1:7 W1:8 W1:9 W1:10 "
                               "W1:11 W1:12");
    EXPECT_TRUE(IsSlotFree(QueueSlots - 1)) << "the tail slot must stay free";
}

} // namespace
