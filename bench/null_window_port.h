// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the model benchmark's stand-in for the window holds.
#pragma once

#include <cstddef>
#include <cstdint>

extern std::uint8_t BenchProcessor; // 1..4
extern bool BenchRead;              // otherwise a write
extern std::size_t BenchHistoryBytes;
