// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The rows as a reader walks them (protocol_rows.h) tell what the steps do:
// from every sound placement of one block in the four caches, each
// processor's read, write and removal follows a row of the walk, and ends
// every copy where that row says. Every row is walked so.
#include "cache_table.h"
#include "machine.h"
#include "protocol.h"
#include "protocol_rows.h"
#include "protocol_rules.h"
#include "self_check.h"
#include "step.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace {

// The walk runs at compile time too: every rule is some table's row, once in each.
constexpr bool EveryRuleIsARow() {
    for (std::uint8_t rule = 1; rule <= RuleCount; ++rule) {
        std::uint8_t rows = 0;
        for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
            // By the tables' rows, in the walk's order, without working out each
            // row's other ends: that would take the compiler past its steps.
            std::uint8_t here = 0;
            for (const AccessRow& row : TableOf(protocol).Access) {
                here += row.Rule == rule ? 1 : 0;
            }
            for (const EvictionRow& row : TableOf(protocol).Eviction) {
                here += row.Rule == rule ? 1 : 0;
            }
            if (here > 1) {
                return false;
            }
            rows += here;
        }
        if (rows == 0) {
            return false;
        }
    }
    return true;
}
static_assert(EveryRuleIsARow());
static_assert(ProtocolRowAt(protocolMesi, 0).Rule == 0);
static_assert(ProtocolRowAt(protocolMesi, ProtocolRowCount(protocolMesi) + 1).Rule == 0);
static_assert(ProtocolRowCount(protocolMesi) == 18);

constexpr std::uint8_t Block = 5;

enum class Event { Read, Write, Evict };

struct Walk {
    std::uint8_t Protocol;
    std::uint8_t Requester;
    Event Taken;
    std::array<std::uint8_t, ProcessorCount + 1> Before; // csEmpty: no line of the block
};

// A state as the walk's messages show it: its letter, "-" for no line.
std::string Letter(std::uint8_t state) {
    return state == csEmpty ? "-" : std::string(StateLetter(state));
}

std::string Describe(const Walk& walk) {
    static const char* const events[] = {"reads", "writes", "removes"};
    std::string text = std::string(ProtocolName(walk.Protocol)) + ": processor " +
                       std::to_string(walk.Requester) + ' ' + events[static_cast<int>(walk.Taken)] +
                       " from ";
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        text += p > 1 ? " | " : "";
        text += Letter(walk.Before[p]);
    }
    return text;
}

std::string StateOfBlock(const Machine& machine, std::uint8_t p) {
    return Letter(machine.Caches[p][FindLine(machine.Caches, p, Block)].State);
}

// The row of the walk with the rule; 0 if none.
std::uint8_t RowOfRule(std::uint8_t protocol, std::uint8_t rule) {
    for (std::uint8_t i = 1; i <= ProtocolRowCount(protocol); ++i) {
        if (ProtocolRowAt(protocol, i).Rule == rule) {
            return i;
        }
    }
    return 0;
}

// Runs the step on the machine of its placement; the rows it reached go into `walked`.
void RunAndHold(const Walk& walk, Machine machine, std::set<std::uint8_t>& walked) {
    SCOPED_TRACE(Describe(walk));
    const std::uint8_t p = walk.Requester;
    const Act act = walk.Taken == Event::Read    ? Act::Read
                    : walk.Taken == Event::Write ? Act::Write
                                                 : Act::Evict;
    const StepResult result = Step(machine, {p, act, Block});
    const std::uint8_t rule = result.Rule;
    const std::uint8_t at = RowOfRule(walk.Protocol, rule);
    ASSERT_NE(at, 0) << "the step follows rule " << int{rule} << ", no row of the walk";
    const ProtocolRow row = ProtocolRowAt(walk.Protocol, at);
    walked.insert(at);

    const std::uint8_t own = walk.Before[p];
    const RowEvent event = walk.Taken == Event::Read    ? RowEvent::Read
                           : walk.Taken == Event::Write ? RowEvent::Write
                                                        : RowEvent::Evict;
    EXPECT_EQ(row.Event, event);
    EXPECT_EQ(Letter(row.Own), Letter(event == RowEvent::Evict || IsValid(own) ? own : csInvalid));
    EXPECT_EQ(StateOfBlock(machine, p), Letter(row.End));
    for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
        const std::uint8_t was = walk.Before[q];
        if (q == p) {
            continue;
        }
        if (!IsValid(was)) {
            EXPECT_EQ(StateOfBlock(machine, q), Letter(was)) << "processor " << int{q};
            continue;
        }
        EXPECT_NE(row.OtherEnd[was], csEmpty)
            << "rule " << int{rule} << " says no copy in " << StateLetter(was)
            << " stands beside it, but processor " << int{q} << " holds one";
        EXPECT_EQ(StateOfBlock(machine, q), Letter(row.OtherEnd[was])) << "processor " << int{q};
        // The result names the part the row gives the copy.
        const std::uint8_t told = result.Parts[q - 1] & (partInvalidated | partRestated);
        const std::uint8_t part = row.OtherEnd[was] == was         ? 0
                                  : row.OtherEnd[was] == csInvalid ? partInvalidated
                                                                   : partRestated;
        EXPECT_EQ(told, part) << "processor " << int{q};
    }
}

class ProtocolRows : public ::testing::TestWithParam<std::uint8_t> {};

TEST_P(ProtocolRows, EveryRowTellsWhatItsStepsDo) {
    const std::uint8_t protocol = GetParam();
    // Each cache holds the block in one of the protocol's states, Invalid, or not at all.
    std::array<std::uint8_t, StateCodeCount> choices{csEmpty};
    std::uint8_t count = 1;
    for (const std::uint8_t state : ProtocolStates(protocol)) {
        choices[count++] = state;
    }
    std::set<std::uint8_t> walked;
    std::array<std::uint8_t, ProcessorCount + 1> before{};
    const auto seed = [&] {
        Machine machine = StartingMachine(protocol);
        for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
            machine.Caches[q][1] =
                before[q] == csEmpty ? CacheLine{csEmpty, 0} : CacheLine{before[q], Block};
        }
        return machine;
    };
    unsigned placements = 0;
    for (unsigned n = 0; n < count * count * count * count; ++n) {
        for (unsigned p = 1, rest = n; p <= ProcessorCount; ++p, rest /= count) {
            before[p] = choices[rest % count];
        }
        if (CheckMachine(seed()) != ModelRule::Holds) {
            continue; // not a state the model may be in
        }
        ++placements;
        for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
            for (const Event taken : {Event::Read, Event::Write, Event::Evict}) {
                RunAndHold({protocol, p, taken, before}, seed(), walked);
            }
        }
    }
    EXPECT_GT(placements, 0u);
    for (std::uint8_t i = 1; i <= ProtocolRowCount(protocol); ++i) {
        EXPECT_TRUE(walked.count(i) == 1) << "no placement reaches row " << int{i} << ", rule "
                                          << int{ProtocolRowAt(protocol, i).Rule};
    }
}

std::string ProtocolOfRow(const testing::TestParamInfo<std::uint8_t>& info) {
    return std::string(ProtocolName(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryProtocol, ProtocolRows,
                         ::testing::Values(protocolMsi, protocolMesi, protocolMoesi),
                         ProtocolOfRow);

TEST(ProtocolNames, NamedInCapitalsAndFoundInSmallLetters) {
    EXPECT_EQ(ProtocolName(protocolMsi), "MSI");
    EXPECT_EQ(ProtocolName(protocolMesi), "MESI");
    EXPECT_EQ(ProtocolName(protocolMoesi), "MOESI");
    EXPECT_EQ(ProtocolName(0), "MESI");
    EXPECT_EQ(FindProtocol("moesi"), protocolMoesi);
    EXPECT_EQ(FindProtocol("msi"), protocolMsi);
    EXPECT_EQ(FindProtocol("MESI"), 0);
    EXPECT_EQ(FindProtocol("mes"), 0);
    EXPECT_EQ(FindProtocol(""), 0);
}

} // namespace
