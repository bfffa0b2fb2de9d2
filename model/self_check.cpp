// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "self_check.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "protocol.h"
#include "transfer_queue.h"

namespace {

// Reads the cache table, the transfer queue and BusyTicks, and reports the first rule they break,
// writing to none of them. CheckModel runs five checks in a fixed order and stops at the first
// result other than Holds. The order matters: the later checks use block numbers as array indexes
// and take the shape of the queue for granted, which only the earlier ones establish. RuleName
// turns the result into text.
bool IsBlank(const CacheLine& entry) {
    return entry.State == csEmpty && entry.Block == 0;
}

// Rules that each entry keeps on its own; the later rules index by block.
ModelRule CheckEntries() {
    // Real lines are 1..LineCount; the entries on both sides of them must stay blank.
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        if (!IsBlank(Caches[p][0]) || !IsBlank(Caches[p][LineCount + 1])) {
            return ModelRule::GuardEntryUsed;
        }
    }
    // Legal states depend on the protocol in use: a line in O breaks the rule when the table has
    // no csOwned.
    const ProtocolTable& table = TableInUse();
    // Each rule gets its own pass over all caches, so the report follows the order of ModelRule:
    // an unknown state in cache 2 is reported before a block out of range in cache 1.
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        for (std::uint8_t e = 1; e <= LineCount; ++e) {
            const std::uint8_t state = Caches[p][e].State;
            if (state != csEmpty && !HasState(table, state)) {
                return ModelRule::StateCodeUnknown;
            }
        }
    }
    // CheckRows and CheckCopies index arrays of BlockCount + 1 elements by this number. Zero
    // passes here because empty lines carry it.
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        for (std::uint8_t e = 1; e <= LineCount; ++e) {
            if (Caches[p][e].Block > BlockCount) {
                return ModelRule::BlockOutOfRange;
            }
        }
    }
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        for (std::uint8_t e = 1; e <= LineCount; ++e) {
            // Fails when exactly one side is true. An invalid line is not an empty one, so it must
            // still name its block.
            if ((Caches[p][e].Block == 0) != (Caches[p][e].State == csEmpty)) {
                return ModelRule::EmptinessMismatch;
            }
        }
    }
    return ModelRule::Holds;
}

ModelRule CheckRows() {
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        for (std::uint8_t e = 2; e <= LineCount; ++e) {
            if (Caches[p][e - 1].Block == 0 && Caches[p][e].Block != 0) {
                return ModelRule::LinesNotContiguous;
            }
        }
    }
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        // Declared inside the loop so that it starts cleared for each cache; the same block in two
        // caches is no fault here.
        bool seen[BlockCount + 1] = {};
        // May stop at the first empty line, since the pass above has shown that no block follows
        // it.
        for (std::uint8_t e = 1; e <= LineCount && Caches[p][e].Block != 0; ++e) {
            const CacheLine line = Caches[p][e];
            if (IsValid(line.State) && seen[line.Block]) {
                return ModelRule::ValidCopyNotFirst;
            }
            seen[line.Block] = true;
        }
    }
    return ModelRule::Holds;
}

// Tallies the valid copies of each block over all caches, then judges the totals. M in one cache
// and S in another gives sole with two valid copies, a conflict; O beside S gives one owner and no
// sole copy, which passes.
ModelRule CheckCopies() {
    std::uint8_t valid[BlockCount + 1] = {};
    bool sole[BlockCount + 1] = {};           // an M or E copy exists
    std::uint8_t owners[BlockCount + 1] = {}; // M and O copies
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        for (std::uint8_t e = 1; e <= LineCount; ++e) {
            const CacheLine line = Caches[p][e];
            if (IsValid(line.State)) {
                ++valid[line.Block];
                sole[line.Block] =
                    sole[line.Block] || line.State == csModified || line.State == csExclusive;
                owners[line.Block] += line.State == csModified || line.State == csOwned ? 1 : 0;
            }
        }
    }
    for (std::uint8_t b = 1; b <= BlockCount; ++b) {
        if ((sole[b] && valid[b] > 1) || owners[b] > 1) {
            return ModelRule::CopiesConflict;
        }
    }
    // PlaceLine relies on this. While ValidCopyNotFirst holds it follows from there being
    // no more blocks than lines; it is checked so that a change of either count shows.
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        // Only a cache whose every line is valid can lack room, and it matters only if there are
        // more blocks than lines.
        std::uint8_t validLines = 0;
        for (std::uint8_t e = 1; e <= LineCount; ++e) {
            validLines += IsValid(Caches[p][e].State) ? 1 : 0;
        }
        if (validLines == LineCount && validLines < BlockCount) {
            return ModelRule::NoLineToPlace;
        }
    }
    return ModelRule::Holds;
}

ModelRule CheckQueue() {
    // Occupied slots must form one run that begins at slot 0.
    for (std::uint8_t k = 1; k < QueueSlots; ++k) {
        if (IsSlotFree(k - 1) && !IsSlotFree(k)) {
            return ModelRule::QueueNotOneRun;
        }
    }
    // One slot may name both a reader and a writer only if the protocol sends blocks between
    // caches, and then they must be two different processors.
    const bool cacheToCache = SendsCacheToCache(TableInUse());
    for (std::uint8_t k = 0; k < QueueSlots; ++k) {
        if (ReadIntoCache[k] != 0 && WriteFromCache[k] != 0 &&
            (!cacheToCache || ReadIntoCache[k] == WriteFromCache[k])) {
            return ModelRule::SlotBothDirections;
        }
    }
    for (std::uint8_t k = 0; k < QueueSlots; ++k) {
        if (ReadIntoCache[k] > ProcessorCount || WriteFromCache[k] > ProcessorCount) {
            return ModelRule::SlotProcessorOutOfRange;
        }
    }
    for (std::uint8_t k = 0; k < QueueSlots; ++k) {
        if (!IsSlotFree(k) && (TransferBlock[k] < 1 || TransferBlock[k] > BlockCount)) {
            return ModelRule::SlotBlockOutOfRange;
        }
    }
    for (std::uint8_t k = 0; k < QueueSlots; ++k) {
        if (IsSlotFree(k) && TransferBlock[k] != 0) {
            return ModelRule::FreeSlotNamesBlock;
        }
    }
    // As the slots form one run, this slot alone tells whether more than QueueCapacity are taken.
    if (!IsSlotFree(QueueCapacity)) {
        return ModelRule::QueueOverCapacity;
    }
    return ModelRule::Holds;
}

ModelRule CheckCountdown() {
    if (BusyTicks > ShowTicks) {
        return ModelRule::BusyTicksOutOfRange;
    }
    // Slot 0 stands for the whole queue because CheckQueue has run before. The reverse, a nonzero
    // BusyTicks with an empty queue, is allowed.
    if (BusyTicks == 0 && !IsSlotFree(0)) {
        return ModelRule::IdleWithPending;
    }
    return ModelRule::Holds;
}

} // namespace

ModelRule CheckModel() {
    // Keep CheckEntries first: it bounds the block numbers that the next two checks use as
    // indexes.
    ModelRule (*const checks[])() = {CheckEntries, CheckRows, CheckCopies, CheckQueue,
                                     CheckCountdown};
    for (ModelRule (*check)() : checks) {
        if (const ModelRule broken = check(); broken != ModelRule::Holds) {
            return broken;
        }
    }
    return ModelRule::Holds;
}

std::string_view RuleName(ModelRule rule) {
    switch (rule) {
    case ModelRule::Holds:
        return "Holds";
    case ModelRule::GuardEntryUsed:
        return "GuardEntryUsed";
    case ModelRule::StateCodeUnknown:
        return "StateCodeUnknown";
    case ModelRule::BlockOutOfRange:
        return "BlockOutOfRange";
    case ModelRule::EmptinessMismatch:
        return "EmptinessMismatch";
    case ModelRule::LinesNotContiguous:
        return "LinesNotContiguous";
    case ModelRule::ValidCopyNotFirst:
        return "ValidCopyNotFirst";
    case ModelRule::CopiesConflict:
        return "CopiesConflict";
    case ModelRule::NoLineToPlace:
        return "NoLineToPlace";
    case ModelRule::QueueNotOneRun:
        return "QueueNotOneRun";
    case ModelRule::SlotBothDirections:
        return "SlotBothDirections";
    case ModelRule::SlotProcessorOutOfRange:
        return "SlotProcessorOutOfRange";
    case ModelRule::SlotBlockOutOfRange:
        return "SlotBlockOutOfRange";
    case ModelRule::FreeSlotNamesBlock:
        return "FreeSlotNamesBlock";
    case ModelRule::QueueOverCapacity:
        return "QueueOverCapacity";
    case ModelRule::BusyTicksOutOfRange:
        return "BusyTicksOutOfRange";
    case ModelRule::IdleWithPending:
        return "IdleWithPending";
    }
    // Reached only by a value that is none of the enumerators.
    return "unknown rule";
}
