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

// One reason text serves every row of the trial tables. The tests below tell rows apart by rule
// number and name, so this text carries no information.
constexpr std::string_view Why = "проба";

// clang-format off
constexpr AccessRow TrialAccess[] = {
    {.Rule = 1, .Op = Operation::Read, .Own = csModified, .End = csModified,
     .Name = "trial-1", .Reason = Why},
    {.Rule = 2, .Op = Operation::Read, .Own = csShared, .End = csShared,
     .Name = "trial-2", .Reason = Why},
    {.Rule = 3, .Op = Operation::Read, .Own = csForward, .End = csForward,
     .Name = "trial-3", .Reason = Why},
    {.Rule = 4, .Op = Operation::Read, .Own = csInvalid, .Found = Others::NoCopy,
     .End = csForward, .Traffic = Bus::Read,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::R1, .Name = "trial-4", .Reason = Why},
    {.Rule = 5, .Op = Operation::Read, .Own = csInvalid, .Found = Others::Clean,
     .End = csForward, .Traffic = Bus::Read,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::R1, .Name = "trial-5", .Reason = Why},
    {.Rule = 6, .Op = Operation::Read, .Own = csInvalid, .Found = Others::Dirty,
     .End = csForward, .OtherCopies = Copies::Become, .OthersBecome = csShared,
     .Traffic = Bus::FlushThenRead,
     .Changes = {Change::OthersBecome, Change::PlaceLine}, .Logged = Sentence::R2,
     .Name = "trial-6", .Reason = Why},
    {.Rule = 7, .Op = Operation::Read, .Own = csInvalid, .Found = Others::Forwarded,
     .End = csForward, .OtherCopies = Copies::SenderShares, .Traffic = Bus::CacheToCache,
     .Changes = {Change::PlaceLine, Change::SenderShares}, .Logged = Sentence::R3,
     .Name = "trial-7", .Reason = Why},

    {.Rule = 8, .Op = Operation::Write, .Own = csModified, .End = csModified,
     .Name = "trial-8", .Reason = Why},
    {.Rule = 9, .Op = Operation::Write, .Own = csShared, .Found = Others::NoCopy,
     .End = csModified, .Updates = Update::CopiesAndMemory,
     .Changes = {Change::UpgradeOwnLine}, .Logged = Sentence::W3, .Name = "trial-9", .Reason = Why},
    {.Rule = 10, .Op = Operation::Write, .Own = csShared, .Found = Others::Clean,
     .End = csShared, .Updates = Update::CopiesAndMemory, .Name = "trial-10", .Reason = Why},
    {.Rule = 11, .Op = Operation::Write, .Own = csShared, .Found = Others::Forwarded,
     .End = csShared, .Updates = Update::CopiesAndMemory, .Name = "trial-11", .Reason = Why},
    {.Rule = 12, .Op = Operation::Write, .Own = csForward, .Found = Others::NoCopy,
     .End = csModified, .Updates = Update::CopiesAndMemory,
     .Changes = {Change::UpgradeOwnLine}, .Logged = Sentence::W3,
     .Name = "trial-12", .Reason = Why},
    {.Rule = 13, .Op = Operation::Write, .Own = csForward, .Found = Others::Clean,
     .End = csForward, .Updates = Update::CopiesAndMemory, .Name = "trial-13", .Reason = Why},
    {.Rule = 14, .Op = Operation::Write, .Own = csForward, .Found = Others::Forwarded,
     .End = csForward, .Updates = Update::CopiesAndMemory, .Name = "trial-14", .Reason = Why},
    {.Rule = 15, .Op = Operation::Write, .Own = csInvalid, .Found = Others::NoCopy,
     .End = csModified, .Traffic = Bus::Read,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::W1, .Name = "trial-15", .Reason = Why},
    {.Rule = 16, .Op = Operation::Write, .Own = csInvalid, .Found = Others::Clean,
     .End = csShared, .Traffic = Bus::Read, .Updates = Update::CopiesAndMemory,
     .Changes = {Change::PlaceLine}, .Logged = Sentence::W1, .Name = "trial-16", .Reason = Why},
    {.Rule = 17, .Op = Operation::Write, .Own = csInvalid, .Found = Others::Dirty,
     .End = csShared, .OtherCopies = Copies::Become, .OthersBecome = csShared,
     .Traffic = Bus::FlushThenRead, .Updates = Update::CopiesAndMemory,
     .Changes = {Change::OthersBecome, Change::PlaceLine}, .Logged = Sentence::W2,
     .Name = "trial-17", .Reason = Why},
    {.Rule = 18, .Op = Operation::Write, .Own = csInvalid, .Found = Others::Forwarded,
     .End = csShared, .OtherCopies = Copies::SenderShares, .Traffic = Bus::CacheToCache,
     .Updates = Update::CopiesAndMemory,
     .Changes = {Change::PlaceLine, Change::SenderShares}, .Logged = Sentence::W4,
     .Name = "trial-18", .Reason = Why},
};

// Numbering goes on from the access rows, so a rule number stays unique across both lists. Only
// Modified puts anything on the bus when it leaves. Removing the Forward copy does not choose a
// new forwarder: evicting from cache 2 in "S5 | F5" leaves cache 1 in S.
constexpr EvictionRow TrialEviction[] = {
    {.Rule = 19, .Own = csEmpty, .Name = "trial-19", .Reason = Why},
    {.Rule = 20, .Own = csModified, .Traffic = Bus::WriteBack, .Name = "trial-20", .Reason = Why},
    {.Rule = 21, .Own = csShared, .Name = "trial-21", .Reason = Why},
    {.Rule = 22, .Own = csForward, .Name = "trial-22", .Reason = Why},
};
// clang-format on

constexpr std::uint8_t TrialStates[] = {csModified, csForward, csShared};
// The states whose holder counts as Others::Forwarded when another processor asks. Without this
// list nothing would tie rows 7, 11, 14 and 18 to csForward.
constexpr std::uint8_t TrialForwarders[] = {csForward};

// Built as a constant so the static_asserts below can read it at compile time, while the step
// tests hand the same object to StepUnder and CheckMachineUnder.
constexpr ProtocolTable Trial =
    MakeTable("Trial", "trial", {}, TrialStates, TrialAccess, TrialEviction, TrialForwarders);
static_assert(TableChecks(Trial));
// Pins down what the rows are meant to exercise. Copies elsewhere only become Shared or stay,
// writes other than rows 8 and 15 carry an update, and rows 7 and 18 go cache to cache. An edit
// that dropped one of these traits would stop the build instead of quietly shrinking what the test
// covers.
static_assert(!Invalidates(Trial) && UpdatesCopies(Trial) && SendsCacheToCache(Trial));

// The checks of the rules' names across a list: a name written two ways is
// refused, and so is a name another rule has, or one a template cannot write.
static_assert(table_checks::Named("evict-s-last-two") && table_checks::Named("trial-19") &&
              !table_checks::Named("") && !table_checks::Named("-evict") &&
              !table_checks::Named("evict-") && !table_checks::Named("evict--m") &&
              !table_checks::Named("Evict-m") && !table_checks::Named("evict m"));
// Gives rule 19 a second name: Trial already calls it "trial-19".
constexpr EvictionRow RenamedEviction[] = {
    {.Rule = 19, .Own = csEmpty, .Name = "trial-nineteen", .Reason = Why}};
// The opposite clash: 23 is a number Trial does not use, but its name already belongs to Trial's
// rule 20.
constexpr EvictionRow BorrowingEviction[] = {
    {.Rule = 23, .Own = csEmpty, .Name = "trial-20", .Reason = Why}};
// This table and the next hold nothing but their clashing row. They appear only inside the lists
// below and are not put through TableChecks themselves.
constexpr ProtocolTable Renamed = MakeTable("R", "r", {}, TrialStates, {}, RenamedEviction);
constexpr ProtocolTable Borrowing = MakeTable("B", "b", {}, TrialStates, {}, BorrowingEviction);
// The baseline: Trial passes alone, so a refusal of the two longer lists must come from the table
// added to it.
constexpr const ProtocolTable* TrialAlone[] = {&Trial};
constexpr const ProtocolTable* TrialRenamed[] = {&Trial, &Renamed};
constexpr const ProtocolTable* TrialBorrowing[] = {&Trial, &Borrowing};
static_assert(ListChecks(TrialAlone));
// The two name checks are shown to be independent. Here rule 19 has two names, so the first check
// refuses, yet neither name is shared between rules, so the second accepts.
static_assert(!table_checks::EachRuleKeepsOneName(TrialRenamed) &&
              table_checks::NamesAreOneRulesEach(TrialRenamed));
// The mirror image: rules 20 and 23 keep one name apiece, but it is the same name, so only the
// second check refuses.
static_assert(table_checks::EachRuleKeepsOneName(TrialBorrowing) &&
              !table_checks::NamesAreOneRulesEach(TrialBorrowing));
constexpr EvictionRow UnnamedEviction[] = {{.Rule = 19, .Own = csEmpty, .Name = "", .Reason = Why}};
// This check looks at a single table rather than a list, so the table is made in place.
static_assert(!table_checks::EveryRowHasItsName(MakeTable("N", "n", {}, TrialStates, {},
                                                          UnnamedEviction)));

struct TrialStep {
    const char* Name;
    // Cache contents in processor order, parted by bars. Empty caches at the end may be left out,
    // so "S5 | F5" fills caches 1 and 2.
    const char* Before;
    // Processor, act and block, in that order.
    Request Asked;
    // Compared as text with what DescribeCaches writes, which shows four caches, so the trailing
    // bars and spaces must be spelled out here, unlike in Before.
    const char* After;
    // The transfers in the order they were queued. "W1:5 R2:5 U2:5" is cache 1 writing block 5
    // back, cache 2 reading it, then cache 2 sending its update.
    const char* Queue;
    // The row expected to answer. With "S5 | F5 | S5" and a write by processor 1, the others
    // include both F and S, and 11 (Forwarded) must win over 10 (Clean).
    std::uint8_t Rule;
    // The processor whose Forward or Modified copy the request met, or 0. It is set even when that
    // cache sends nothing: the write hit under rule 11 reports 2.
    std::uint8_t Owner;
    // Flags joined by OR, indexed by processor number less one.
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
    // Protocol 0 is no registered protocol. The rules come from Trial, passed explicitly to the
    // calls below, so this number must not be relied on to select a table.
    Machine machine = StartingMachine(0);
    SeedCaches(c.Before, machine);
    // Stops here if Before itself breaks the model, so that a mistyped row is not blamed on the
    // step.
    ASSERT_EQ(CheckMachineUnder(Trial, machine), ModelRule::Holds);
    StepResult result{};

    // Changes the machine in place and fills result, so both are compared afterwards.
    StepUnder(Trial, machine, c.Asked, result);

    EXPECT_EQ(DescribeCaches(machine), c.After);
    EXPECT_EQ(DescribeQueue(machine), c.Queue);
    EXPECT_EQ(result.Rule, c.Rule);
    EXPECT_EQ(result.Owner, c.Owner);
    EXPECT_EQ(result.Parts, c.Parts);
    // The step must lead from one valid state to another. Comparing names rather than enum values
    // makes a failure say which rule broke.
    EXPECT_EQ(RuleName(CheckMachineUnder(Trial, machine)), RuleName(ModelRule::Holds));
}

// A row added to TrialSteps becomes a test of its own with no other change.
INSTANTIATE_TEST_SUITE_P(Words, TrialWords, testing::ValuesIn(TrialSteps), RowName());

} // namespace
