// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Shortens a failing step list to one that still fails and from which no
// single step can be dropped: delta debugging (ddmin) over the steps.
#pragma once

#include "step_notation.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// `fails` replays a list from the empty model and tells whether it still fails.
template <typename Fails>
std::vector<StressStep> ShrinkSteps(std::vector<StressStep> steps, Fails fails) {
    std::size_t chunks = 2;
    while (steps.size() >= 2) {
        const std::size_t size = (steps.size() + chunks - 1) / chunks;
        bool shrunk = false;
        // Try each chunk's complement: the list without that chunk.
        for (std::size_t start = 0; start < steps.size(); start += size) {
            std::vector<StressStep> rest(steps.begin(), steps.begin() + start);
            rest.insert(rest.end(), steps.begin() + std::min(start + size, steps.size()),
                        steps.end());
            if (fails(rest)) {
                steps = std::move(rest);
                chunks = std::max<std::size_t>(chunks - 1, 2);
                shrunk = true;
                break;
            }
        }
        if (!shrunk) {
            if (chunks >= steps.size()) {
                break; // single steps tried: no one step can go
            }
            chunks = std::min(chunks * 2, steps.size());
        }
    }
    return steps;
}
