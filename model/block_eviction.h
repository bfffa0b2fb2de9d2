// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Removing a block from the selected processor's cache, and clearing a cache.
// Never refused: an eviction may come while transfers are still on show.
#pragma once

#include <cstdint>

// Removes the first line of the selected processor that holds the block, on
// the window's machine (played_machine.h), as its protocol says. A Modified
// or Owned line is written back (queued behind any pending transfer); where
// the protocol has E and the removal leaves a single other Shared copy and no
// Owned one, that copy becomes Exclusive. The lines below move up. A block
// the cache does not hold changes nothing, except that a scan of a full cache
// still restarts the countdown.
void EvictBlock(std::uint8_t block);

// Evicts the selected processor's lines one by one from the top.
void ClearCache();
