// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The model between two steps, kept aside: its caches and its protocol. The
// transfer queue is empty and the countdown idle then, so these are all of it;
// a lesson runs under several protocols side by side, each step of each on
// its own snapshot.
#pragma once

#include "cache_table.h"

#include <cstdint>

struct ModelSnapshot {
    std::uint8_t Protocol;
    CacheLine Lines[ProcessorCount + 1][EntryCount];
};

// Empty caches under the protocol.
ModelSnapshot StartingModel(std::uint8_t protocol);

void SaveModel(ModelSnapshot& snapshot);
void RestoreModel(const ModelSnapshot& snapshot);
