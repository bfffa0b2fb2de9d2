// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A read or a write of one memory block by the selected processor.
#pragma once

#include "text.h"

#include <cstdint>

// Carries out the access under the protocol in use (protocol.h) across all
// four caches, queues its bus transfers, logs its sentence and starts a busy
// period. While a busy period lasts the click is refused and changes nothing.
// Returns the caption for the clicked button: empty when accepted, "блок " and
// the block when refused.
Text AccessBlock(std::uint8_t block);

// The rule (protocol_rules.h) by which the processor's read or write of the
// block would change the caches as they now stand; 0 when the processor's line
// is in a state the protocol lacks. `owner` becomes the processor whose M or O
// copy would be written back first or sent cache to cache, else 0.
std::uint8_t AccessRule(std::uint8_t processor, bool read, std::uint8_t block, std::uint8_t& owner);
