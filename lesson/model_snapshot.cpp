// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model_snapshot.h"

#include "busy_countdown.h"
#include "protocol.h"

#include <cstring>

// Copies the model's global state into plain structures and back. SaveModel and RestoreModel move
// the same parts in opposite directions, so a part added to one belongs in the other too.
// StartingModel builds a snapshot without touching the model, while IdleModel changes the model
// itself, taking only caches and a protocol.
CachesCopy CopyCaches() {
    CachesCopy copy;
    std::memcpy(copy.Lines, Caches, sizeof copy.Lines);
    return copy;
}

void PutCaches(const CachesCopy& copy) {
    std::memcpy(Caches, copy.Lines, sizeof copy.Lines);
}

ModelSnapshot StartingModel(std::uint8_t protocol) {
    // The braces zero every field, which gives the empty caches; SaveModel can do without them
    // because it fills each field.
    ModelSnapshot snapshot{};
    snapshot.Protocol = protocol;
    return snapshot;
}

ModelSnapshot SaveModel() {
    ModelSnapshot snapshot;
    snapshot.Caches = CopyCaches();
    std::memcpy(snapshot.ReadInto, ReadIntoCache, sizeof snapshot.ReadInto);
    std::memcpy(snapshot.WriteFrom, WriteFromCache, sizeof snapshot.WriteFrom);
    std::memcpy(snapshot.Block, TransferBlock, sizeof snapshot.Block);
    snapshot.Busy = BusyTicks;
    snapshot.Protocol = CurrentProtocol;
    return snapshot;
}

void RestoreModel(const ModelSnapshot& snapshot) {
    PutCaches(snapshot.Caches);
    std::memcpy(ReadIntoCache, snapshot.ReadInto, sizeof snapshot.ReadInto);
    std::memcpy(WriteFromCache, snapshot.WriteFrom, sizeof snapshot.WriteFrom);
    std::memcpy(TransferBlock, snapshot.Block, sizeof snapshot.Block);
    BusyTicks = snapshot.Busy;
    CurrentProtocol = snapshot.Protocol;
}

void IdleModel(const CachesCopy& caches, std::uint8_t protocol) {
    PutCaches(caches);
    ResetTransferQueue();
    BusyTicks = 0;
    CurrentProtocol = protocol;
}
