// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The self-check names the first broken rule, and passes the states the
// protocol reaches.
#include "cache_notation.h"
#include "row_name.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "protocol.h"
#include "self_check.h"
#include "transfer_queue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using row_printing::PrintTo;

// One slot's cells, for the broken queues the notation cannot write.
void SetSlot(std::uint8_t slot, std::uint8_t read, std::uint8_t write, std::uint8_t block) {
    // A slot is the same index in three parallel arrays, and nothing is checked here. Zero in both
    // processor cells means a free slot, while SetSlot(0, 2, 3, 5) fills both directions at once.
    ReadIntoCache[slot] = read;
    WriteFromCache[slot] = write;
    TransferBlock[slot] = block;
}

// The same transfer in every slot from slot 0.
std::string Repeated(const char* transfer, std::uint8_t slots) {
    // Repeated("R1:1", 3) gives "R1:1 R1:1 R1:1 ", with a blank after the last transfer too, so
    // SeedQueue has to accept a trailing blank.
    std::string queue;
    for (std::uint8_t k = 0; k < slots; ++k) {
        queue += transfer;
        queue += ' ';
    }
    return queue;
}

// A row builds one state in two stages, Caches first and Break second, and names the rule
// CheckModel must report. Rows expecting Holds guard the other side, so that a check made too
// strict fails as well.
struct BrokenCase {
    const char* Name;
    const char* Caches;
    // Runs after the caches are seeded, so it can overwrite single lines. It also selects the
    // protocol in rows that are not about MESI.
    std::function<void()> Break; // what SeedCaches cannot write, and the queue
    ModelRule Expected;
};

// clang-format off
const BrokenCase BrokenCases[] = {
    {"a sound state", "M1 I2 | I1 S2 | S2 | E3", [] { SeedQueue("W1:1"); BusyTicks = 20; },
     ModelRule::Holds},
    {"the empty model", "", [] {}, ModelRule::Holds},
    {"entry 0 holds a block", "E1", [] { Caches[2][0] = {csShared, 4}; }, ModelRule::GuardEntryUsed},
    {"the entry after line 12 holds a block", "", [] { Caches[4][LineCount + 1] = {csInvalid, 3}; },
     ModelRule::GuardEntryUsed},
    {"a state code past csInvalid", "", [] { Caches[1][1] = {5, 3}; }, ModelRule::StateCodeUnknown},
    {"a block past the last", "", [] { Caches[3][1] = {csExclusive, BlockCount + 1}; },
     ModelRule::BlockOutOfRange},
    {"a state without a block", "", [] { Caches[1][1] = {csShared, 0}; },
     ModelRule::EmptinessMismatch},
    {"a block without a state", "", [] { Caches[1][1] = {csEmpty, 7}; },
     ModelRule::EmptinessMismatch},
    {"a line after an empty one", "E1", [] { Caches[1][3] = {csExclusive, 2}; },
     ModelRule::LinesNotContiguous},
    {"two valid lines of one block", "S4 S4 | S4", [] {}, ModelRule::ValidCopyNotFirst},
    {"a valid line behind an invalid one of its block", "I4 E4", [] {},
     ModelRule::ValidCopyNotFirst},
    {"invalid lines may follow the valid one", "E4 I4 I4", [] {}, ModelRule::Holds},
    {"Modified beside Shared", "M6 | S6", [] {}, ModelRule::CopiesConflict},
    {"two Exclusive copies", "| E6 | | E6", [] {}, ModelRule::CopiesConflict},
    {"Shared copies with invalid ones", "S6 | I6 | S6", [] {}, ModelRule::Holds},
    {"a slot after a free one", "", [] { SetSlot(1, 2, 0, 5); BusyTicks = 1; },
     ModelRule::QueueNotOneRun},
    {"a slot both ways", "", [] { SetSlot(0, 2, 3, 5); BusyTicks = 1; },
     ModelRule::SlotBothDirections},
    {"a slot for processor 5", "", [] { SeedQueue("W5:5"); BusyTicks = 1; },
     ModelRule::SlotProcessorOutOfRange},
    {"a slot without a block", "", [] { SeedQueue("R1:0"); BusyTicks = 1; },
     ModelRule::SlotBlockOutOfRange},
    {"a slot past the last block", "", [] { SeedQueue("R1:13"); BusyTicks = 1; },
     ModelRule::SlotBlockOutOfRange},
    {"a free slot naming a block", "", [] { SetSlot(0, 0, 0, 7); }, ModelRule::FreeSlotNamesBlock},
    {"the tail slot taken", "",
     [] {
         // Filling every slot must be reported, while QueueCapacity transfers in the next row
         // pass, so a sound queue keeps at least one slot free.
         SeedQueue(Repeated("R1:1", QueueSlots));
         // A running countdown, so that the pending transfers do not also break IdleWithPending.
         BusyTicks = 1;
     },
     ModelRule::QueueOverCapacity},
    {"the queue at its capacity", "",
     [] {
         SeedQueue(Repeated("W2:1", QueueCapacity));
         // Needed for Holds: with BusyTicks at 0 this full queue would be reported as
         // IdleWithPending.
         BusyTicks = 2;
     },
     ModelRule::Holds},
    {"a countdown past a show", "", [] { BusyTicks = ShowTicks + 1; },
     ModelRule::BusyTicksOutOfRange},
    {"idle with a transfer pending", "", [] { SeedQueue("R1:3"); }, ModelRule::IdleWithPending},
    {"the first broken rule is named", "S4 S4 | M4", [] { SetSlot(1, 1, 0, 3); },
     ModelRule::ValidCopyNotFirst},
    // Each protocol knows its own states and transfers.
    {"MOESI: an owner with Shared copies", "O6 | S6 | S6", [] { CurrentProtocol = protocolMoesi; },
     ModelRule::Holds},
    {"MESI has no O", "O6", [] {}, ModelRule::StateCodeUnknown},
    {"MSI has no E", "M1 | E6", [] { CurrentProtocol = protocolMsi; }, ModelRule::StateCodeUnknown},
    {"MOESI: two owners", "O6 | | O6", [] { CurrentProtocol = protocolMoesi; },
     ModelRule::CopiesConflict},
    {"MOESI: Modified beside an owner", "M6 | O6", [] { CurrentProtocol = protocolMoesi; },
     ModelRule::CopiesConflict},
    {"MOESI: a transfer from cache to cache", "O5 | S5",
     [] {
         // Without this the O5 copy alone would give StateCodeUnknown, as in the row "MESI has no
         // O".
         CurrentProtocol = protocolMoesi;
         // Fills both processor cells of one slot, reading into cache 2 and writing from cache 1.
         // Under MESI a slot filled both ways is SlotBothDirections.
         SeedQueue("C1>2:5");
         BusyTicks = 20;
     },
     ModelRule::Holds},
    {"MOESI: a cache sending to itself", "",
     [] {
         CurrentProtocol = protocolMoesi;
         // MOESI accepts both directions only between two different caches; here processor 2 is
         // sender and receiver.
         SetSlot(0, 2, 2, 5);
         BusyTicks = 1;
     },
     ModelRule::SlotBothDirections},
};
// clang-format on

class SelfCheck : public ::testing::TestWithParam<BrokenCase> {};

// Rows also pin the order of the checks. "S4 S4 | M4" with only slot 1 taken breaks
// ValidCopyNotFirst, CopiesConflict and QueueNotOneRun together, and the first must be named.
// Reordering the checks in CheckModel can therefore fail rows although each check still works.
TEST_P(SelfCheck, NamesTheFirstBrokenRule) {
    const BrokenCase& c = GetParam();
    // Comes first because rows list only what differs from the empty model. MESI rows set no
    // protocol, even right after a MOESI row, so they rely on MESI being current at this point.
    ResetModel();
    SeedCaches(c.Caches);
    c.Break();
    const ModelRule found = CheckModel();
    // Prints both rules by name, since the enum values alone would say little in a failure.
    EXPECT_EQ(found, c.Expected) << RuleName(found) << " instead of " << RuleName(c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Model, SelfCheck, ::testing::ValuesIn(BrokenCases), RowName());

} // namespace
