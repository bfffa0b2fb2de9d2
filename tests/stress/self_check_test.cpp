// The self-check names the first broken rule, and passes the states the
// protocol reaches.
#include "cache_notation.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "self_check.h"
#include "transfer_queue.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Writes one slot straight into the three parallel queue arrays, with no check of order or range,
// so a case can build queues that break the rules. BusyTicks is left to the caller: a taken slot
// while BusyTicks is 0 breaks the idle rule as well.
void Queue(std::uint8_t slot, std::uint8_t read, std::uint8_t write, std::uint8_t block) {
    ReadIntoCache[slot] = read;
    WriteFromCache[slot] = write;
    TransferBlock[slot] = block;
}

// One row of the table. The field Caches is text for SeedCaches, while the name Caches inside the
// lambdas is the global table, because they are written at namespace scope.
struct BrokenCase {
    const char* Name;
    const char* Caches;
    std::function<void()> Break; // what SeedCaches cannot write
    // The first rule CheckModel reports, so a row that breaks several rules also pins their order.
    // The last row has S4 twice in one cache, S4 beside M4 and slot 1 taken behind a free slot 0,
    // and expects ValidCopyNotFirst.
    ModelRule Expected;
};

// clang-format off
const BrokenCase BrokenCases[] = {
    {"a sound state", "M1 I2 | I1 S2 | S2 | E3", [] { Queue(0, 0, 1, 1); BusyTicks = 20; },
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
    {"a slot after a free one", "", [] { Queue(1, 2, 0, 5); BusyTicks = 1; },
     ModelRule::QueueNotOneRun},
    {"a slot both ways", "", [] { Queue(0, 2, 3, 5); BusyTicks = 1; },
     ModelRule::SlotBothDirections},
    {"a slot for processor 5", "", [] { Queue(0, 0, 5, 5); BusyTicks = 1; },
     ModelRule::SlotProcessorOutOfRange},
    {"a slot without a block", "", [] { Queue(0, 1, 0, 0); BusyTicks = 1; },
     ModelRule::SlotBlockOutOfRange},
    {"a slot past the last block", "", [] { Queue(0, 1, 0, BlockCount + 1); BusyTicks = 1; },
     ModelRule::SlotBlockOutOfRange},
    {"a free slot naming a block", "", [] { Queue(0, 0, 0, 7); }, ModelRule::FreeSlotNamesBlock},
    {"the tail slot taken", "",
     [] {
         // Runs to QueueSlots, one bound further than the next case, so the tail slot is taken
         // too. Each slot is valid by itself, which leaves the length as the broken rule.
         for (std::uint8_t k = 0; k < QueueSlots; ++k) {
             Queue(k, 1, 0, 1);
         }
         BusyTicks = 1;
     },
     ModelRule::QueueOverCapacity},
    {"the queue at its capacity", "",
     [] {
         // Stops at QueueCapacity and leaves the tail slot free: the longest queue that still
         // holds.
         for (std::uint8_t k = 0; k < QueueCapacity; ++k) {
             Queue(k, 0, 2, 1);
         }
         BusyTicks = 2;
     },
     ModelRule::Holds},
    {"a countdown past a show", "", [] { BusyTicks = ShowTicks + 1; },
     ModelRule::BusyTicksOutOfRange},
    {"idle with a transfer pending", "", [] { Queue(0, 1, 0, 3); }, ModelRule::IdleWithPending},
    {"the first broken rule is named", "S4 S4 | M4", [] { Queue(1, 1, 0, 3); },
     ModelRule::ValidCopyNotFirst},
};
// clang-format on

TEST(SelfCheck, NamesTheFirstBrokenRule) {
    // EXPECT_EQ does not stop the loop, so one wrong row does not hide the rows after it; the
    // trace adds the row's name to the message.
    for (const BrokenCase& c : BrokenCases) {
        SCOPED_TRACE(c.Name);
        // The model is global, so what the previous row broke has to be cleared before seeding.
        // Break comes last because it overwrites entries of the seeded state.
        ResetModel();
        SeedCaches(c.Caches);
        c.Break();
        const ModelRule found = CheckModel();
        EXPECT_EQ(found, c.Expected) << RuleName(found) << " instead of " << RuleName(c.Expected);
    }
}

} // namespace
