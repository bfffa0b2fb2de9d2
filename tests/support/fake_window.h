// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Stands in for the window when the model runs alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FakeWindow {
    std::uint8_t Processor = 1;
    bool Read = true;
    std::vector<std::string> History;
};

extern FakeWindow Fake;
