// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A read or a write of one memory block by the selected processor.
#pragma once

#include "text.h"

#include <cstdint>

// Carries out the access on the window's machine (played_machine.h) under
// its protocol across all four caches, queues its bus transfers, logs its
// sentence and starts a busy period. While a busy period lasts the click is
// refused and changes nothing. Returns the caption for the clicked button:
// empty when accepted, "блок " and the block when refused.
Text AccessBlock(std::uint8_t block);
