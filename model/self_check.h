// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A check of every rule the model's state keeps between operations and ticks,
// for tests and debug builds. The program itself never calls it.
#pragma once

#include "machine.h"
#include "protocol_table.h"

#include <cstdint>
#include <string_view>

// The rules in the order they are checked; the first broken one is reported.
enum class ModelRule : std::uint8_t {
    Holds = 0,          // every rule below holds
    GuardEntryUsed,     // entry 0 or the entry after line 12 of a row is not {csEmpty, 0}
    StateCodeUnknown,   // a line's state is neither csEmpty nor a state of the protocol in use
    BlockOutOfRange,    // a line names a block above BlockCount
    EmptinessMismatch,  // a line's Block is 0 but its State is not csEmpty, or the reverse
    LinesNotContiguous, // a line holds a block after an empty line of the same cache
    ValidCopyNotFirst,  // a valid line is not the first line of its cache that holds its block
    CopiesConflict,     // an M or E copy beside another valid one, two owners or two F copies
    NoLineToPlace,      // a cache lacks a valid copy of some block yet has no empty or invalid line
    QueueNotOneRun,     // an occupied queue slot comes after a free one
    SlotBothDirections, // a reader and a writer, yet no such transfer (cache to cache, update)
    SlotProcessorOutOfRange, // an occupied slot's processor is above ProcessorCount
    SlotBlockOutOfRange,     // an occupied slot's block is not 1..BlockCount
    FreeSlotNamesBlock,      // a free slot still names a block
    QueueOverCapacity,       // the free tail slot is taken
    BusyTicksOutOfRange,     // BusyTicks is above ShowTicks
    IdleWithPending,         // BusyTicks is 0 while transfers wait to be shown
};

// Checks the machine's caches, transfer queue and countdown under its protocol.
ModelRule CheckMachine(const Machine& machine);
// The same under the table given, as StepUnder steps it.
ModelRule CheckMachineUnder(const ProtocolTable& table, const Machine& machine);

// The same of the window's machine (played_machine.h).
ModelRule CheckModel();

// The rule's name as written in the enum, for test messages.
std::string_view RuleName(ModelRule rule);
