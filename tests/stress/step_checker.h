// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs steps on the model and its countdown, as the window would, under one
// protocol, and checks after each step and each tick the model's own rules
// (CheckModel: at most one M or O copy of a block, no M or E beside another
// valid copy, ...) and what the protocol promises a student:
// - a refused access changes nothing and answers "блок " and the block;
// - after an accepted read the processor holds a valid copy in the first line
//   that holds the block: Exclusive when no other cache had a valid copy and
//   the protocol has E, otherwise Shared; every other valid copy is Shared,
//   but an owner (M or O) becomes or stays Owned where the protocol has O;
// - after an accepted write it holds the block Modified and no other cache
//   holds a valid copy;
// - an access changes only lines of its block and the line it places;
// - an eviction removes the line, writes back an M or O line, and where the
//   protocol has E makes a Shared copy left alone Exclusive;
// - every transfer an operation causes is queued, and shown exactly once, in
//   order: a miss reads from memory, after the write-back of a Modified copy,
//   or, where the protocol has O, from the owner's cache;
// - the data: each block has a version, new with each write, which the queued
//   transfers carry; every valid copy holds the latest version, and so does
//   memory whenever no cache holds the block M or O;
// - each tick brings the end of the busy period one tick nearer, and every busy
//   period ends within twenty ticks a pending transfer, plus two;
// - History gains exactly one line for each access or eviction that changes a
//   cache, and none otherwise.
#pragma once

#include "step_notation.h"

#include "cache_table.h"
#include "protocol.h"
#include "transfer_queue.h"

#include <cstdint>
#include <string>

// What a run has reached, so that a generator can be seen to reach far.
struct Coverage {
    std::uint64_t Steps = 0;
    std::uint64_t Ticks = 0;
    std::uint64_t AcceptedAccesses = 0;
    std::uint64_t RefusedAccesses = 0;
    std::uint64_t Evictions = 0;       // evictions that found their block
    std::uint64_t EvictionsOnShow = 0; // ... while a transfer was on show
    std::uint64_t FullCaches = 0;      // steps after which some cache had all twelve lines used
    std::uint64_t FullScans = 0;       // evictions that scanned a full cache in vain
    std::uint64_t QueueAtCapacity = 0; // steps after which QueueCapacity transfers were pending
    std::uint8_t LongestQueue = 0;

    void Add(const Coverage& other);
};

class StepChecker {
  public:
    explicit StepChecker(std::uint8_t protocol = protocolMesi);

    // Whether it knows the protocol's outcomes on its own: MSI, MESI and
    // MOESI. The others are checked by their rules alone (CheckMachine) and
    // by the versions test.
    static bool Models(std::uint8_t protocol) {
        return protocol == protocolMsi || protocol == protocolMesi || protocol == protocolMoesi;
    }

    // Empties the model, the history and the record of pending transfers, and
    // plays the checker's protocol.
    void Reset();
    // Takes the model's present state as the start, under the checker's
    // protocol: its queue as the transfers still to be shown, its countdown as
    // the busy period to end, every copy as the latest version of its block.
    void Adopt();

    // Runs the step; false once a check fails, with Failure() telling which.
    bool Run(const StressStep& step);
    const std::string& Failure() const { return failure_; }
    const Coverage& Reached() const { return reached_; }

  private:
    using Table = CacheLine[ProcessorCount + 1][EntryCount];

    bool RunAccess(const StressStep& step);
    bool RunEviction(const StressStep& step);
    bool RunTicks(const StressStep& step);
    bool Tick();

    bool ExpectEviction(Table& table, std::uint8_t p, std::uint8_t block);
    bool CheckHistoryGrowth(std::size_t before, std::size_t lines);
    bool CheckQueue();
    bool CheckRules(const char* after);
    bool CheckVersions(const char* after);
    void FollowData(std::uint8_t fromSlot); // the versions the queue's slots from fromSlot carry
    bool CheckDeadline();
    void StartDeadline();
    unsigned TicksDue() const; // until idle, by the countdown and the pending transfers
    bool Fail(const std::string& what);

    Transfer pending_[32] = {};
    std::uint8_t pendingCount_ = 0;
    std::uint64_t now_ = 0;      // ticks since Reset
    std::uint64_t deadline_ = 0; // the tick by which BusyTicks must be 0
    Coverage reached_;
    std::string failure_;
    std::uint8_t protocol_;
    bool hasExclusive_;
    bool hasOwned_;
    std::uint64_t latest_[BlockCount + 1] = {}; // the version the last write made
    std::uint64_t memory_[BlockCount + 1] = {};
    std::uint64_t copy_[ProcessorCount + 1][BlockCount + 1] = {}; // what each cache received last
};
