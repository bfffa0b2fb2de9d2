// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One step of a machine: a request carries all its inputs (who, what, which
// block), and the answer says everything the step did, so that no view has to
// work any of it out again. The row a step follows is found once, here, in
// the table of the machine's protocol (protocol.h); the rows themselves, and
// where this program departs from the textbooks, are in the tables.
#pragma once

#include "cache_table.h"
#include "machine.h"
#include "protocol_table.h"
#include "text.h"
#include "transfer_queue.h"

#include <array>
#include <cstdint>

enum class Act : std::uint8_t {
    Read,
    Write,
    Evict, // the window's «Удаление» with a block button
    Clear, // «Очистить кэш»: the processor's lines removed one by one from the top
};

struct Request {
    std::uint8_t Processor; // 1..4; any other number is processor 4, as the window's group answers
    Act Kind;
    std::uint8_t Block; // 1..BlockCount; not read by a clear
};

// What a cache did in a step besides the requester's own change, as bits.
inline constexpr std::uint8_t partSupplied = 1;    // sent the block into the requester's cache
inline constexpr std::uint8_t partWroteBack = 2;   // wrote the block back to memory
inline constexpr std::uint8_t partInvalidated = 4; // its valid copy became Invalid
inline constexpr std::uint8_t partUpdated = 8;     // its copy took the written word and stays valid
inline constexpr std::uint8_t partRestated = 16;   // its valid copy took another valid state

// One line that a clear removed.
struct Removal {
    std::uint8_t Rule;    // its eviction rule (protocol_rules.h)
    std::uint8_t Block;   // the block it held
    BlockStateRow Before; // the block's state in each cache before the removal
};

struct StepResult {
    // A read or write while the machine is busy: nothing changed.
    bool Refused;
    // The row taken (protocol_rules.h); 0 for a refusal, a clear, a block out
    // of range or a line in a state the protocol lacks (nothing changed).
    std::uint8_t Rule;
    // The owner (M, O, Sm) or forwarder the row found in another cache: the
    // one that wrote the block back first or sent it cache to cache, where
    // the row does; else 0.
    std::uint8_t Owner;
    // For a read or write: the requester's own line before it (csEmpty when
    // it held none); a valid one is a hit.
    std::uint8_t OwnState;
    // Per cache, index 0 for processor 1: its part (part* bits), and the
    // step's block's state in it before and after (BlockStates). A clear,
    // which has no block, leaves the states empty, and its parts say only
    // that the requester wrote back; its removals tell the rest.
    BlockStateRow Parts;
    BlockStateRow Before;
    BlockStateRow After;
    // The transfers the step queued, in the order the window shows them.
    std::uint8_t TransferCount;
    std::array<Transfer, QueueCapacity> Transfers;
    // The history's new lines: one for an access or a removal, one a line for a clear.
    std::uint8_t SentenceCount;
    std::array<Text, LineCount> Sentences;
    std::uint8_t RemovalCount;
    std::array<Removal, LineCount> Removals;
    // The clicked button's caption: "блок " and the block when refused, else empty.
    Text Caption;
};

// Carries out the request on the machine under its protocol and says what it
// did. A read or write is refused while the machine is busy (BusyTicks not
// 0); an accepted one starts a busy period of AccessDelay. A removal is never
// refused and starts one of EvictionDelay, queued behind any pending
// transfer; removing a block the cache does not hold changes nothing, except
// that a full cache restarts the countdown all the same.
StepResult Step(Machine& machine, const Request& request);
// The same into a result the caller keeps, for a run of many steps: only the
// sentences, transfers and removals up to their counts are written.
void Step(Machine& machine, const Request& request, StepResult& result);

// The same under the table given, whatever protocol the machine names: a
// table being written is tried so before it is registered (protocol.h).
void StepUnder(const ProtocolTable& table, Machine& machine, const Request& request,
               StepResult& result);

// The valid copies in the other caches that the step made Invalid.
std::uint8_t InvalidatedCopies(const StepResult& result);

// Shows every transfer the machine holds and ends its busy period, as the
// window's ticks would; no tick is drawn.
void Settle(Machine& machine);
