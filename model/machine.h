// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole simulated machine as one plain value: the four caches, the
// transfers waiting to be shown, the countdown that paces them, and the
// protocol it plays. A copy is a checkpoint; several side by side are a
// comparison. The step (step.h) is the one procedure that changes it.
#pragma once

#include "cache_table.h"
#include "transfer_queue.h"

#include <cstdint>

struct Machine {
    CacheRows Caches;
    TransferQueue Queue;
    std::uint8_t BusyTicks; // busy_countdown.h
    std::uint8_t Protocol;  // protocol.h; any other value than 1..ProtocolCount plays MESI
};

// Empty caches, no transfer waiting, idle, under the protocol.
constexpr Machine StartingMachine(std::uint8_t protocol) {
    Machine machine{};
    machine.Protocol = protocol;
    return machine;
}
