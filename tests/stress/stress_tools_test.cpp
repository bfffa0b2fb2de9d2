// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The stress tools themselves: the step notation they print and read, the
// fuzzer's byte form, the shrinking of a failing list, and a step checker that
// notices a queue that differs from what the operations caused.
#include "shrink_steps.h"
#include "step_checker.h"
#include "step_notation.h"

#include "row_name.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "protocol.h"
#include "transfer_queue.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using row_printing::PrintTo;

std::vector<StressStep> Parsed(const char* text) {
    std::vector<StressStep> steps;
    std::string error;
    EXPECT_TRUE(ParseSteps(text, steps, error)) << error;
    return steps;
}

TEST(StepNotation, TextAndBytesGiveTheSameSteps) {
    const char* const text = "r1:5 w4:12 e2:1 c3 t0 t20 t254 t*";
    const std::vector<StressStep> steps = Parsed(text);
    EXPECT_EQ(FormatSteps(steps), text);
    const std::string bytes = EncodeSteps(steps);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    EXPECT_EQ(FormatSteps(DecodeSteps(data, bytes.size())),
              "r1:5 w4:12 e2:1 c3 t0 t20 t31 t31 t31 t31 t31 t31 t31 t31 t6 t*")
        << "a run of more than 31 ticks goes as several";
}

TEST(StepNotation, RefusesWhatIsNoStep) {
    for (const char* word :
         {"r5:1", "r1:13", "r1:0", "w1", "c0", "c5", "t255", "t", "x1:1", "r1:"}) {
        SCOPED_TRACE(word);
        std::vector<StressStep> steps;
        std::string error;
        EXPECT_FALSE(ParseSteps(word, steps, error));
        EXPECT_NE(error.find(word), std::string::npos);
    }
}

TEST(StepNotation, EveryInputDecodes) {
    std::uint8_t bytes[256];
    for (int i = 0; i < 256; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    }
    const std::vector<StressStep> steps = DecodeSteps(bytes, sizeof bytes - 1);
    EXPECT_EQ(steps.size(), 127u) << "the odd last byte is dropped";
    std::vector<StressStep> reparsed;
    std::string error;
    EXPECT_TRUE(ParseSteps(FormatSteps(steps), reparsed, error)) << error;
}

TEST(ShrinkSteps, KeepsOnlyTheStepsTheFailureNeeds) {
    // Fails when a write of block 5 comes somewhere before an eviction of it.
    const auto fails = [](const std::vector<StressStep>& steps) {
        const StressStep write = Parsed("w1:5")[0];
        const StressStep evict = Parsed("e1:5")[0];
        const auto w = std::find(steps.begin(), steps.end(), write);
        return w != steps.end() && std::find(w, steps.end(), evict) != steps.end();
    };
    const std::vector<StressStep> steps =
        Parsed("r2:3 t* w1:5 t1 r3:5 c2 t20 e1:4 w2:7 e1:5 t* r1:1 e1:5 w1:5");
    ASSERT_TRUE(fails(steps));
    EXPECT_EQ(FormatSteps(ShrinkSteps(steps, fails)), "w1:5 e1:5");
}

// A read of block 5 into processor 2's cache that no click asked for.
constexpr Transfer StrayRead{2, 0, 5};

struct Tampering {
    const char* Name;
    std::uint8_t Protocol;
    const char* Before;
    void (*Tamper)();
    const char* Next;
    const char* Failure; // the start of the failure message
};

const Tampering Tamperings[] = {
    {"a transfer goes missing", protocolMesi, "w1:5 r2:5",
     [] {
         ReadIntoCache[0] = 0;
         TransferBlock[0] = 0;
     },
     "t1", "the caches were redrawn before R1:5 was shown"},
    {"the countdown stops with a transfer pending", protocolMesi, "w1:5", [] { BusyTicks = 0; },
     "t1", "after a tick the rule IdleWithPending is broken"},
    {"a transfer changes its block", protocolMesi, "w1:5", [] { TransferBlock[0] = 6; }, "t1",
     "the tick showed R1:6, not R1:5"},
    {"a transfer appears", protocolMesi, "w1:5", [] { AppendTransfer(StrayRead); }, "e3:1",
     "the queue holds a transfer no operation caused"},
    // The versions the checker keeps: states that the self-check passes, with the data wrong.
    {"a copy misses a write", protocolMesi, "r2:5 t* w1:5 t*",
     [] {
         Caches[1][1].State = csShared;
         Caches[2][1].State = csShared;
     },
     "t1", "after a tick processor 2 holds block 5 S in version 0, not the latest 1"},
    {"the owner goes without a write-back", protocolMoesi, "w1:5 r2:5 t*",
     [] { Caches[1][1].State = csShared; }, "t1",
     "after a tick no cache owns block 5, yet memory holds version 0, not the latest 1"},
};

class Tamper : public ::testing::TestWithParam<Tampering> {};

TEST_P(Tamper, StepCheckerNoticesAQueueTheOperationsDidNotCause) {
    const Tampering& t = GetParam();
    StepChecker checker(t.Protocol);
    checker.Reset();
    for (const StressStep& step : Parsed(t.Before)) {
        ASSERT_TRUE(checker.Run(step)) << checker.Failure();
    }
    t.Tamper();
    EXPECT_FALSE(checker.Run(Parsed(t.Next)[0]));
    EXPECT_EQ(checker.Failure().rfind(t.Failure, 0), 0u) << checker.Failure();
}

INSTANTIATE_TEST_SUITE_P(StepChecker, Tamper, ::testing::ValuesIn(Tamperings), RowName());

} // namespace
