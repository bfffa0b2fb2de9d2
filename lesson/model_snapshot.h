// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The model's whole state, kept aside and put back: the model is global, so
// the diagram's timeline replays past steps on the model itself, between
// keeping the present aside and putting it back, and the main window, whose
// present it is, never sees them; a comparison runs a lesson under several
// protocols side by side, each on its own snapshot. Plain copies, no
// allocation.
#pragma once

#include "cache_table.h"
#include "transfer_queue.h"

#include <cstdint>

// The four caches, guards included.
struct CachesCopy {
    CacheLine Lines[ProcessorCount + 1][EntryCount];
};

CachesCopy CopyCaches();
void PutCaches(const CachesCopy& copy);

struct ModelSnapshot {
    CachesCopy Caches;
    std::uint8_t ReadInto[QueueSlots];
    std::uint8_t WriteFrom[QueueSlots];
    std::uint8_t Block[QueueSlots];
    std::uint8_t Busy;     // BusyTicks
    std::uint8_t Protocol; // CurrentProtocol
};

// Empty caches, no transfer waiting, under the protocol.
ModelSnapshot StartingModel(std::uint8_t protocol);

ModelSnapshot SaveModel();
void RestoreModel(const ModelSnapshot& snapshot);

// The model as a step of a lesson finds it: idle, no transfer waiting, the
// caches as the copy has them, under the protocol.
void IdleModel(const CachesCopy& caches, std::uint8_t protocol);
