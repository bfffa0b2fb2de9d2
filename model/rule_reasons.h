// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Why a step changed the caches as it did, in one Russian sentence per rule.
#pragma once

#include "text.h"

#include <cstdint>

// The reason beside the rule's row (protocol_rules.h), with the numbers of
// the processor that made the step and of the owner whose M or O copy was
// written back first or sent (the step's Owner) put in. Empty for no rule.
Text RuleReason(std::uint8_t rule, std::uint8_t processor, std::uint8_t owner);
