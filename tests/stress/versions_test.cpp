// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The data, not only the states: machines of every protocol on the same
// random lessons, each write a new version of its block, followed through
// the transfers the step reports (a read from memory, a write-back, a block
// sent cache to cache, an update to the other copies and, under Firefly, to
// memory). After every step every valid copy holds the block's last version,
// whether the protocol invalidated the stale copies or updated them, and
// memory holds it whenever no owner (M, O, Sm) does; the machine keeps the
// model's rules (at most one owner, no M or E beside another copy, one F,
// no state the protocol lacks, so no I under Dragon or Firefly).
#include "lesson.h"
#include "step_effect.h"

#include "machine.h"
#include "protocol.h"
#include "self_check.h"
#include "step.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

namespace {

struct Versions {
    std::uint32_t Latest[BlockCount + 1] = {};
    std::uint32_t Memory[BlockCount + 1] = {};
    std::uint32_t Copy[ProcessorCount + 1][BlockCount + 1] = {};
};

// Whether the rule's row sends an update to memory too.
bool UpdatesMemory(const ProtocolTable& table, std::uint8_t rule) {
    for (const AccessRow& row : table.Access) {
        if (row.Rule == rule) {
            return row.Updates == Update::CopiesAndMemory;
        }
    }
    return false;
}

// What the step did to the data, in the order its transfers went; `write`
// when it was an accepted write of block `b`.
void Follow(Versions& v, const ProtocolTable& table, std::uint8_t p, bool write, std::uint8_t b,
            const StepResult& result) {
    bool written = false;
    for (std::uint8_t i = 0; i < result.TransferCount; ++i) {
        const Transfer& t = result.Transfers[i];
        const std::uint8_t moved = t.TransferBlock;
        switch (KindOf(t)) {
        case TransferKind::MemoryRead:
            v.Copy[t.ReadIntoCache][moved] = v.Memory[moved];
            break;
        case TransferKind::WriteBack:
            v.Memory[moved] = v.Copy[t.WriteFromCache][moved];
            break;
        case TransferKind::CacheToCache:
            v.Copy[t.ReadIntoCache][moved] = v.Copy[t.WriteFromCache][moved];
            break;
        case TransferKind::Update:
            // The write itself, then its word to every other valid copy.
            v.Copy[p][moved] = ++v.Latest[moved];
            written = true;
            for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
                if (IsValid(result.After[q - 1])) {
                    v.Copy[q][moved] = v.Latest[moved];
                }
            }
            if (UpdatesMemory(table, result.Rule)) {
                v.Memory[moved] = v.Latest[moved];
            }
            break;
        case TransferKind::None:
            break;
        }
    }
    if (write && !written) {
        v.Copy[p][b] = ++v.Latest[b];
    }
}

// Every valid copy holds the last version; memory does where no owner is.
void ExpectCoherent(const Machine& machine, const Versions& v, const std::string& where) {
    for (std::uint8_t b = 1; b <= BlockCount; ++b) {
        const BlockStateRow states = BlockStates(machine.Caches, b);
        bool owned = false;
        for (std::uint8_t q = 1; q <= ProcessorCount; ++q) {
            const std::uint8_t state = states[q - 1];
            owned = owned || IsOwner(state);
            if (IsValid(state)) {
                EXPECT_EQ(v.Copy[q][b], v.Latest[b])
                    << where << ": processor " << int{q} << " holds block " << int{b} << " in "
                    << StateLetter(state) << ", not its last version";
            }
        }
        if (!owned) {
            EXPECT_EQ(v.Memory[b], v.Latest[b])
                << where << ": no owner of block " << int{b} << ", yet memory is out of date";
        }
    }
}

LessonStep RandomStep(std::mt19937& random) {
    const auto processor = static_cast<std::uint8_t>(random() % ProcessorCount + 1);
    const unsigned kind = random() % 20;
    const auto block = static_cast<std::uint8_t>(random() % 4 + 1); // few, so that copies meet
    const std::uint8_t operation = kind < 8    ? opRead
                                   : kind < 15 ? opWrite
                                   : kind < 19 ? opEvict
                                               : opClear;
    return {processor, operation, operation == opClear ? std::uint8_t{0} : block};
}

TEST(Versions, EveryValidCopyAndMemoryWithoutAnOwnerHoldTheLastWrite) {
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        Machine machine = StartingMachine(protocol);
        Versions versions;
        std::mt19937 random(38);
        StepResult result{};
        for (int n = 1; n <= 20000; ++n) {
            const LessonStep step = RandomStep(random);
            Step(machine, RequestOf(step), result);
            const std::string where =
                std::string(ProtocolName(protocol)) + ", step " + std::to_string(n);
            ASSERT_EQ(RuleName(CheckMachine(machine)), RuleName(ModelRule::Holds)) << where;
            Follow(versions, TableOf(protocol), ValidProcessor(step.Processor),
                   step.Operation == opWrite && result.Rule != 0, step.Block, result);
            ExpectCoherent(machine, versions, where);
            if (testing::Test::HasFailure()) {
                return;
            }
            Settle(machine);
        }
    }
}

} // namespace
