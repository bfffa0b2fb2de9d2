// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Machines of every protocol side by side on the same random lessons, as the
// comparison runs them: each step's result is checked against the machine it
// left (the block's states, each cache's part, the queue, the rule's
// write-back), every machine keeps the model's rules, and none touches the
// window's machine.
#include "cache_notation.h"

#include "lesson.h"
#include "step_effect.h"

#include "machine.h"
#include "played_machine.h"
#include "protocol.h"
#include "protocol_rules.h"
#include "self_check.h"
#include "step.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>

namespace {

// Each step takes three numbers from the generator in a fixed order, the block's even for a clear,
// so every step uses the same amount of the sequence. Of the twenty values of the kind, 0 to 7
// read, 8 to 14 write, 15 to 18 evict and 19 clears: 40, 35, 20 and 5 percent.
LessonStep RandomStep(std::mt19937& random) {
    const auto processor = static_cast<std::uint8_t>(random() % ProcessorCount + 1);
    const unsigned kind = random() % 20;
    const auto block = static_cast<std::uint8_t>(random() % 6 + 1); // few, so that copies meet
    const std::uint8_t operation = kind < 8    ? opRead
                                   : kind < 15 ? opWrite
                                   : kind < 19 ? opEvict
                                               : opClear;
    return {processor, operation, operation == opClear ? std::uint8_t{0} : block};
}

// What the result says of one cache, against the states and the transfers.
void ExpectPart(const StepResult& result, std::uint8_t q, std::uint8_t requester,
                const std::string& where) {
    // Caches are numbered from one and the result's arrays from zero, hence q - 1.
    const std::uint8_t part = result.Parts[q - 1];
    const std::uint8_t before = result.Before[q - 1];
    const std::uint8_t after = result.After[q - 1];
    bool supplied = false;
    bool wroteBack = false;
    for (std::uint8_t i = 0; i < result.TransferCount; ++i) {
        const TransferKind kind = KindOf(result.Transfers[i]);
        supplied = supplied ||
                   (kind == TransferKind::CacheToCache && result.Transfers[i].WriteFromCache == q);
        wroteBack = wroteBack ||
                    (kind == TransferKind::WriteBack && result.Transfers[i].WriteFromCache == q);
    }
    EXPECT_EQ((part & partSupplied) != 0, supplied) << where;
    EXPECT_EQ((part & partWroteBack) != 0, wroteBack) << where;
    // Only a cache other than the requester that held a valid copy can lose or change it. The two
    // bits exclude each other: Shared to Invalid is invalidated, Modified to Shared is restated,
    // and Shared to Shared sets neither.
    const bool other = q != requester && IsValid(before);
    EXPECT_EQ((part & partInvalidated) != 0, other && after == csInvalid) << where;
    EXPECT_EQ((part & partRestated) != 0, other && IsValid(after) && after != before) << where;
    bool updated = false;
    for (std::uint8_t i = 0; i < result.TransferCount; ++i) {
        updated = updated || KindOf(result.Transfers[i]) == TransferKind::Update;
    }
    EXPECT_EQ((part & partUpdated) != 0, updated && other && IsValid(after)) << where;
}

void ExpectResult(const Machine& was, const Machine& machine, const LessonStep& step,
                  const StepResult& result, const std::string& where) {
    EXPECT_FALSE(result.Refused) << where;
    // A clear names no single block, so its states are compared for block 0.
    const std::uint8_t block = step.Operation != opClear ? step.Block : 0;
    EXPECT_EQ(result.Before, BlockStates(was.Caches, block)) << where;
    EXPECT_EQ(result.After, BlockStates(machine.Caches, block)) << where;
    // On an idle machine the queue holds just what the step queued.
    Machine shown = machine;
    for (std::uint8_t i = 0; i < result.TransferCount; ++i) {
        // Heads are taken from a copy, so the machine under test keeps its queue.
        const Transfer head = TakeHeadTransfer(shown.Queue);
        EXPECT_EQ(DescribeTransfer(head), DescribeTransfer(result.Transfers[i])) << where;
    }
    // A result that reports fewer transfers than the step queued leaves one here.
    EXPECT_TRUE(IsSlotFree(shown.Queue, 0)) << where;
    const std::uint8_t p = ValidProcessor(step.Processor);
    for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
        ExpectPart(result, q, p, where + ", cache " + std::to_string(q));
    }
    // A clear may remove many blocks, so only its counts are compared, and the checks of a single
    // rule below do not apply.
    if (step.Operation == opClear) {
        EXPECT_EQ(result.RemovalCount, result.SentenceCount) << where;
        return;
    }
    // A failed ASSERT leaves only this function; the test itself stops through HasFailure.
    ASSERT_NE(result.Rule, 0) << where;
    EXPECT_EQ(RuleWritesBack(result.Rule), WroteBack(result)) << where;
    bool sent = false;
    for (std::uint8_t i = 0; i < result.TransferCount; ++i) {
        sent = sent || KindOf(result.Transfers[i]) == TransferKind::CacheToCache;
    }
    EXPECT_EQ(RuleSendsCacheToCache(result.Rule), sent) << where;
}

TEST(SideBySide, EveryProtocolsResultTellsTheMachineItLeft) {
    ResetModel();
    // The snapshot follows the reset and is compared at the very end, so any change to the
    // window's machine in between shows.
    const Machine window = PlayedMachine;
    std::array<Machine, ProtocolCount> machines{};
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        machines[protocol - 1] = StartingMachine(protocol);
    }
    // A fixed seed, and remainders instead of library distributions, give the same steps on every
    // standard library.
    std::mt19937 random(34);
    StepResult result{};
    for (int n = 1; n <= 20000; ++n) {
        const LessonStep step = RandomStep(random);
        for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
            Machine& machine = machines[protocol - 1];
            // The copy has to be made before Step changes the machine in place.
            const Machine was = machine;
            Step(machine, RequestOf(step), result);
            const std::string where = std::string(ProtocolName(protocol)) + ", step " +
                                      std::to_string(n) + ": " + std::to_string(step.Processor) +
                                      ' ' + std::to_string(step.Operation) + ' ' +
                                      std::to_string(step.Block);
            ASSERT_EQ(RuleName(CheckMachine(machine)), RuleName(ModelRule::Holds)) << where;
            ExpectResult(was, machine, step, result, where);
            // Stop at the first bad step: EXPECT does not, and later steps would start from a
            // machine that is already wrong.
            if (testing::Test::HasFailure()) {
                return;
            }
            // Settling comes after the comparison, which needs the step's transfers still queued,
            // and before the next step, which expects an idle machine.
            Settle(machine);
        }
    }
    EXPECT_EQ(std::memcmp(&window, &PlayedMachine, sizeof window), 0)
        << "a machine of its own touched the window's";
}

} // namespace
