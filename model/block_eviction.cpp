// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's removal and clear: requests of the selection, stepped on the
// window's machine (step.h).
#include "block_eviction.h"

#include "played_machine.h"
#include "window_port.h"

void EvictBlock(std::uint8_t block) {
    PlayRequest({SelectedProcessor(), Act::Evict, block});
}

void ClearCache() {
    PlayRequest({SelectedProcessor(), Act::Clear, 0});
}
