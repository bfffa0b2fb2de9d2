// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model_snapshot.h"

#include "protocol.h"

#include <cstring>

static_assert(sizeof(ModelSnapshot::Lines) == sizeof(Caches));

ModelSnapshot StartingModel(std::uint8_t protocol) {
    ModelSnapshot snapshot{};
    snapshot.Protocol = protocol;
    return snapshot;
}

void SaveModel(ModelSnapshot& snapshot) {
    snapshot.Protocol = CurrentProtocol;
    std::memcpy(snapshot.Lines, Caches, sizeof Caches);
}

void RestoreModel(const ModelSnapshot& snapshot) {
    CurrentProtocol = snapshot.Protocol;
    std::memcpy(Caches, snapshot.Lines, sizeof Caches);
}
