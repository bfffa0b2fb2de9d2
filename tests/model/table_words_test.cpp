// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The table's words that no registered protocol speaks yet, in a trial table
// of this test's own, stepped as a registered one is (StepUnder): a protocol
// without Invalid whose writes update the other copies, memory too, and whose
// one forwarder answers a read cache to cache. The table passes the same
// compile-time checks as every protocol.
#include "cache_notation.h"
#include "row_name.h"

#include "machine.h"
#include "protocol_table.h"
#include "self_check.h"
#include "step.h"
#include "table_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using row_printing::PrintTo;

constexpr std::string_view Why = "проба";

// clang-format off
constexpr AccessRow TrialAccess[] = {
    {.Rule = 1, .Op = Operation::Read, .Own = csModified, .End = csModified, .Reason = Why},
    {.Rule = 2, .Op = Operation::Read, .Own = csShared, .End = csShared, .Reason = Why},
    {.Rule = 3, .Op = Operation::Read, .Own = csForward, .End = csForward, .Reason = Why},
    {.Rule = 4, .Op = Operation::Read, .Own = csInvalid, .Found = Others::NoCopy,
     .End = csForward, .Traffic = Bus::Read,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::R1, .Reason = Why},
    {.Rule = 5, .Op = Operation::Read, .Own = csInvalid, .Found = Others::Clean,
     .End = csForward, .Traffic = Bus::Read,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::R1, .Reason = Why},
    {.Rule = 6, .Op = Operation::Read, .Own = csInvalid, .Found = Others::Dirty,
     .End = csForward, .OtherCopies = Copies::Become, .OthersBecome = csShared,
     .Traffic = Bus::FlushThenRead,
     .Changes = {Change::OthersBecome, Change::PlaceLine}, .Logged = Sentence::R2, .Reason = Why},
    {.Rule = 7, .Op = Operation::Read, .Own = csInvalid, .Found = Others::Forwarded,
     .End = csForward, .OtherCopies = Copies::SenderShares, .Traffic = Bus::CacheToCache,
     .Changes = {Change::PlaceLine, Change::SenderShares}, .Logged = Sentence::R3, .Reason = Why},

    {.Rule = 8, .Op = Operation::Write, .Own = csModified, .End = csModified, .Reason = Why},
    {.Rule = 9, .Op = Operation::Write, .Own = csShared, .Found = Others::NoCopy,
     .End = csModified, .Updates = Update::CopiesAndMemory,
     .Changes = {Change::UpgradeOwnLine}, .Logged = Sentence::W3, .Reason = Why},
    {.Rule = 10, .Op = Operation::Write, .Own = csShared, .Found = Others::Clean,
     .End = csShared, .Updates = Update::CopiesAndMemory, .Reason = Why},
    {.Rule = 11, .Op = Operation::Write, .Own = csShared, .Found = Others::Forwarded,
     .End = csShared, .Updates = Update::CopiesAndMemory, .Reason = Why},
    {.Rule = 12, .Op = Operation::Write, .Own = csForward, .Found = Others::NoCopy,
     .End = csModified, .Updates = Update::CopiesAndMemory,
     .Changes = {Change::UpgradeOwnLine}, .Logged = Sentence::W3, .Reason = Why},
    {.Rule = 13, .Op = Operation::Write, .Own = csForward, .Found = Others::Clean,
     .End = csForward, .Updates = Update::CopiesAndMemory, .Reason = Why},
    {.Rule = 14, .Op = Operation::Write, .Own = csForward, .Found = Others::Forwarded,
     .End = csForward, .Updates = Update::CopiesAndMemory, .Reason = Why},
    {.Rule = 15, .Op = Operation::Write, .Own = csInvalid, .Found = Others::NoCopy,
     .End = csModified, .Traffic = Bus::Read,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::W1, .Reason = Why},
    {.Rule = 16, .Op = Operation::Write, .Own = csInvalid, .Found = Others::Clean,
     .End = csShared, .Traffic = Bus::Read, .Updates = Update::CopiesAndMemory,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::W1, .Reason = Why},
    {.Rule = 17, .Op = Operation::Write, .Own = csInvalid, .Found = Others::Dirty,
     .End = csShared, .OtherCopies = Copies::Become, .OthersBecome = csShared,
     .Traffic = Bus::FlushThenRead, .Updates = Update::CopiesAndMemory,
     .Changes = {Change::OthersBecome, Change::PlaceLine}, .Logged = Sentence::W2, .Reason = Why},
    {.Rule = 18, .Op = Operation::Write, .Own = csInvalid, .Found = Others::Forwarded,
     .End = csShared, .OtherCopies = Copies::SenderShares, .Traffic = Bus::CacheToCache,
     .Updates = Update::CopiesAndMemory,
     .Changes = {Change::PlaceLine, Change::SenderShares}, .Logged = Sentence::W4, .Reason = Why},
};

constexpr EvictionRow TrialEviction[] = {
    {.Rule = 19, .Own = csEmpty, .Reason = Why},
    {.Rule = 20, .Own = csModified, .Traffic = Bus::WriteBack, .Reason = Why},
    {.Rule = 21, .Own = csShared, .Reason = Why},
    {.Rule = 22, .Own = csForward, .Reason = Why},
};
// clang-format on

constexpr std::uint8_t TrialStates[] = {csModified, csForward, csShared};
constexpr std::uint8_t TrialForwarders[] = {csForward};

constexpr ProtocolTable Trial =
    MakeTable("Trial", "trial", {}, TrialStates, TrialAccess, TrialEviction, TrialForwarders);
static_assert(TableChecks(Trial));
static_assert(!Invalidates(Trial) && UpdatesCopies(Trial) && SendsCacheToCache(Trial));

struct TrialStep {
    const char* Name;
    const char* Before;
    Request Asked;
    const char* After;
    const char* Queue;
    std::uint8_t Rule;
    std::uint8_t Owner;
    std::array<std::uint8_t, ProcessorCount> Parts;
};

// clang-format off
const TrialStep TrialSteps[] = {
    {"the first reader becomes the forwarder", "", {1, Act::Read, 5}, "F5 |  |  | ", "R1:5", 4, 0,
     {}},
    {"the forwarder sends and shares", "F5", {2, Act::Read, 5}, "S5 | F5 |  | ", "C1>2:5", 7, 1,
     {partSupplied | partRestated, 0, 0, 0}},
    {"a write hit updates the other copies, which stay", "S5 | F5 | S5", {1, Act::Write, 5},
     "S5 | F5 | S5 | ", "U1:5", 11, 2, {0, partUpdated, partUpdated, 0}},
    {"a write hit alone takes M, its update on the bus all the same", "S5", {1, Act::Write, 5},
     "M5 |  |  | ", "U1:5", 9, 0, {}},
    {"a write miss on a Modified copy: written back, then shared and updated", "M5",
     {2, Act::Write, 5}, "S5 | S5 |  | ", "W1:5 R2:5 U2:5", 17, 1,
     {partWroteBack | partRestated | partUpdated, 0, 0, 0}},
    {"a removal leaves the others as they are", "S5 | F5", {2, Act::Evict, 5}, "S5 |  |  | ", "",
     22, 0, {}},
};
// clang-format on

class TrialWords : public testing::TestWithParam<TrialStep> {};

TEST_P(TrialWords, StepAsTheTrialTableSays) {
    const TrialStep& c = GetParam();
    Machine machine = StartingMachine(0);
    SeedCaches(c.Before, machine);
    ASSERT_EQ(CheckMachineUnder(Trial, machine), ModelRule::Holds);
    StepResult result{};

    StepUnder(Trial, machine, c.Asked, result);

    EXPECT_EQ(DescribeCaches(machine), c.After);
    EXPECT_EQ(DescribeQueue(machine), c.Queue);
    EXPECT_EQ(result.Rule, c.Rule);
    EXPECT_EQ(result.Owner, c.Owner);
    EXPECT_EQ(result.Parts, c.Parts);
    EXPECT_EQ(RuleName(CheckMachineUnder(Trial, machine)), RuleName(ModelRule::Holds));
}

INSTANTIATE_TEST_SUITE_P(Words, TrialWords, testing::ValuesIn(TrialSteps), RowName());

} // namespace
