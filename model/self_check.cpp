// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "self_check.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "played_machine.h"
#include "protocol.h"
#include "transfer_queue.h"

namespace {

// Both fields must be clear: an entry with csEmpty that still names a block is not blank.
bool IsBlank(const CacheLine& entry) {
    return entry.State == csEmpty && entry.Block == 0;
}

// Rules that each entry keeps on its own; the later rules index by block.
ModelRule CheckEntries(const ProtocolTable& table, const Machine& machine) {
    // Each rule gets its own pass over all caches, so a rule earlier in ModelRule is reported even
    // when a later rule is broken in a lower-numbered cache. Merging the loops would change which
    // rule is named.
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        if (!IsBlank(machine.Caches[p][0]) || !IsBlank(machine.Caches[p][LineCount + 1])) {
            return ModelRule::GuardEntryUsed;
        }
    }
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        for (std::uint8_t e = 1; e <= LineCount; ++e) {
            const std::uint8_t state = machine.Caches[p][e].State;
            // csInvalid passes only where the table lists it, so under an update protocol a line
            // in that state is reported here.
            if (state != csEmpty && !HasState(table, state)) {
                return ModelRule::StateCodeUnknown;
            }
        }
    }
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        for (std::uint8_t e = 1; e <= LineCount; ++e) {
            // This bound must hold before CheckRows and CheckCopies run, as they index arrays of
            // BlockCount + 1 entries by the line's block. Block 0 passes here and is settled by
            // the next pass.
            if (machine.Caches[p][e].Block > BlockCount) {
                return ModelRule::BlockOutOfRange;
            }
        }
    }
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        for (std::uint8_t e = 1; e <= LineCount; ++e) {
            // Comparing the two answers catches both halves: block 0 with a shared state, and
            // block 3 with csEmpty. After this pass the block number alone tells whether a line is
            // held.
            if ((machine.Caches[p][e].Block == 0) != (machine.Caches[p][e].State == csEmpty)) {
                return ModelRule::EmptinessMismatch;
            }
        }
    }
    return ModelRule::Holds;
}

ModelRule CheckRows(const ProtocolTable&, const Machine& machine) {
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        for (std::uint8_t e = 2; e <= LineCount; ++e) {
            if (machine.Caches[p][e - 1].Block == 0 && machine.Caches[p][e].Block != 0) {
                return ModelRule::LinesNotContiguous;
            }
        }
    }
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        bool seen[BlockCount + 1] = {};
        for (std::uint8_t e = 1; e <= LineCount && machine.Caches[p][e].Block != 0; ++e) {
            const CacheLine line = machine.Caches[p][e];
            // Lines in any state are marked as seen, so an invalid line of block 3 followed by a
            // valid one breaks the rule, while a valid line followed by an invalid one passes.
            if (IsValid(line.State) && seen[line.Block]) {
                return ModelRule::ValidCopyNotFirst;
            }
            seen[line.Block] = true;
        }
    }
    return ModelRule::Holds;
}

ModelRule CheckCopies(const ProtocolTable&, const Machine& machine) {
    // The tallies run per block over all caches. CheckRows has already limited a cache to one
    // valid line per block, so each count is a number of caches.
    std::uint8_t valid[BlockCount + 1] = {};
    bool sole[BlockCount + 1] = {};           // an M or E copy exists
    std::uint8_t owners[BlockCount + 1] = {}; // M, O and Sm copies
    std::uint8_t forwarders[BlockCount + 1] = {};
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        for (std::uint8_t e = 1; e <= LineCount; ++e) {
            const CacheLine line = machine.Caches[p][e];
            if (IsValid(line.State)) {
                ++valid[line.Block];
                sole[line.Block] =
                    sole[line.Block] || line.State == csModified || line.State == csExclusive;
                owners[line.Block] += IsOwner(line.State) ? 1 : 0;
                forwarders[line.Block] += line.State == csForward ? 1 : 0;
            }
        }
    }
    for (std::uint8_t b = 1; b <= BlockCount; ++b) {
        // E in one cache and S in another gives sole with valid = 2, which fails. O beside two S
        // copies gives valid = 3 but one owner and no sole copy, which passes.
        if ((sole[b] && valid[b] > 1) || owners[b] > 1 || forwarders[b] > 1) {
            return ModelRule::CopiesConflict;
        }
    }
    // PlaceLine relies on this. While ValidCopyNotFirst holds it follows from there being
    // no more blocks than lines; it is checked so that a change of either count shows.
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        std::uint8_t validLines = 0;
        for (std::uint8_t e = 1; e <= LineCount; ++e) {
            validLines += IsValid(machine.Caches[p][e].State) ? 1 : 0;
        }
        // A cache full of valid lines is accepted when it holds BlockCount of them: they are
        // distinct blocks, so every block is present and no miss needs a place.
        if (validLines == LineCount && validLines < BlockCount) {
            return ModelRule::NoLineToPlace;
        }
    }
    return ModelRule::Holds;
}

ModelRule CheckQueue(const ProtocolTable& table, const Machine& machine) {
    for (std::uint8_t k = 1; k < QueueSlots; ++k) {
        // With this rule kept, the occupied slots start at slot 0, so a free slot 0 means an empty
        // queue. The capacity and countdown checks rely on that.
        if (IsSlotFree(machine.Queue, k - 1) && !IsSlotFree(machine.Queue, k)) {
            return ModelRule::QueueNotOneRun;
        }
    }
    const bool cacheToCache = SendsCacheToCache(table);
    const bool updates = UpdatesCopies(table);
    for (std::uint8_t k = 0; k < QueueSlots; ++k) {
        const std::uint8_t into = machine.Queue.ReadIntoCache[k];
        const std::uint8_t from = machine.Queue.WriteFromCache[k];
        // Equal numbers mark an update and different ones a cache-to-cache transfer: 2 and 2 needs
        // a table with an updating row, 2 and 1 a table with a sending row. A slot with one side
        // at 0 passes under any table.
        if (into != 0 && from != 0 && !(into == from ? updates : cacheToCache)) {
            return ModelRule::SlotBothDirections;
        }
    }
    for (std::uint8_t k = 0; k < QueueSlots; ++k) {
        if (machine.Queue.ReadIntoCache[k] > ProcessorCount ||
            machine.Queue.WriteFromCache[k] > ProcessorCount) {
            return ModelRule::SlotProcessorOutOfRange;
        }
    }
    for (std::uint8_t k = 0; k < QueueSlots; ++k) {
        if (!IsSlotFree(machine.Queue, k) &&
            (machine.Queue.TransferBlock[k] < 1 || machine.Queue.TransferBlock[k] > BlockCount)) {
            return ModelRule::SlotBlockOutOfRange;
        }
    }
    for (std::uint8_t k = 0; k < QueueSlots; ++k) {
        if (IsSlotFree(machine.Queue, k) && machine.Queue.TransferBlock[k] != 0) {
            return ModelRule::FreeSlotNamesBlock;
        }
    }
    // As the occupied slots form one run from slot 0, a taken slot here means QueueCapacity + 1
    // transfers are held.
    if (!IsSlotFree(machine.Queue, QueueCapacity)) {
        return ModelRule::QueueOverCapacity;
    }
    return ModelRule::Holds;
}

ModelRule CheckCountdown(const ProtocolTable&, const Machine& machine) {
    if (machine.BusyTicks > ShowTicks) {
        return ModelRule::BusyTicksOutOfRange;
    }
    // The rule works one way only: a running countdown with an empty queue passes.
    if (machine.BusyTicks == 0 && !IsSlotFree(machine.Queue, 0)) {
        return ModelRule::IdleWithPending;
    }
    return ModelRule::Holds;
}

} // namespace

ModelRule CheckMachineUnder(const ProtocolTable& table, const Machine& machine) {
    // The order is part of the result: it follows ModelRule, and CheckEntries must come first
    // because later checks index by the block numbers it has bounded.
    ModelRule (*const checks[])(const ProtocolTable&, const Machine&) = {
        CheckEntries, CheckRows, CheckCopies, CheckQueue, CheckCountdown};
    for (ModelRule (*check)(const ProtocolTable&, const Machine&) : checks) {
        if (const ModelRule broken = check(table, machine); broken != ModelRule::Holds) {
            return broken;
        }
    }
    return ModelRule::Holds;
}

ModelRule CheckMachine(const Machine& machine) {
    return CheckMachineUnder(TableOf(machine.Protocol), machine);
}

ModelRule CheckModel() {
    return CheckMachine(PlayedMachine);
}

std::string_view RuleName(ModelRule rule) {
    // Without a default case, a compiler that warns of unhandled enumerators can point out a rule
    // added without its name.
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
    // Reached only by a value outside the listed enumerators, such as one cast from an integer.
    return "unknown rule";
}
