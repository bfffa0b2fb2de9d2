// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The countdown alone: which tick acts and what it takes from the queue.
#include "cache_notation.h"

#include "busy_countdown.h"
#include "transfer_queue.h"

#include <gtest/gtest.h>

namespace {

// After the reset BusyTicks is 0. A queued transfer does not start the countdown by itself, and a
// tick at zero must not count below it.
TEST(Countdown, IdleTicksDoNothingWhateverTheQueueHolds) {
    ResetModel();
    SeedQueue("R1:4");
    Transfer shown{};
    for (int tick = 0; tick < 5; ++tick) {
        EXPECT_EQ(CountDownTick(shown), TickAction::None);
    }
    EXPECT_EQ(DescribeQueue(), "R1:4");
    EXPECT_EQ(BusyTicks, 0);
}

TEST(Countdown, ShowsEachTransferForTwentyTicksThenRedraws) {
    ResetModel();
    SeedQueue("W3:5 R1:5");
    BusyTicks = AccessDelay;
    int tick = 0;
    Transfer shown{};
    std::string acted;
    // The bound stops a countdown that never ends; the expected run takes 41 ticks.
    while (BusyTicks != 0 && tick < 200) {
        ++tick;
        const TickAction action = CountDownTick(shown);
        if (action == TickAction::Show) {
            acted += "show " + std::to_string(shown.WriteFromCache) + "/" +
                     std::to_string(shown.ReadIntoCache) + " at " + std::to_string(tick) + "; ";
        } else if (action == TickAction::Redraw) {
            acted += "redraw at " + std::to_string(tick);
        }
    }
    // The write-back shows at tick 1 and the read twenty ticks later, at 21. At 41 the queue is
    // empty, so that tick redraws. The side a transfer does not use stays 0.
    EXPECT_EQ(acted, "show 3/0 at 1; show 0/1 at 21; redraw at 41");
    EXPECT_EQ(DescribeQueue(), "");
}

TEST(Countdown, RemovingTheHeadKeepsTheTailFree) {
    ResetModel();
    // The remainder keeps block numbers within 1 to 12 however large the capacity is; k = 0 gives
    // the head block 1.
    for (std::uint8_t k = 0; k < QueueCapacity; ++k) {
        ASSERT_TRUE(AppendTransfer({0, 1, static_cast<std::uint8_t>(k % 12 + 1)}));
    }
    EXPECT_FALSE(AppendTransfer({0, 1, 1})) << "no room past the capacity";
    const Transfer head = TakeHeadTransfer();
    EXPECT_EQ(head.TransferBlock, 1);
    // Taking the head moves the rest forward, so the last filled slot must come free.
    EXPECT_TRUE(IsSlotFree(QueueCapacity - 1));
    EXPECT_TRUE(IsSlotFree(QueueSlots - 1));
}

} // namespace
