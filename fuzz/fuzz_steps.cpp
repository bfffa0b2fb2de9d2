// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target: the input, decoded as a sequence of clicks and tick runs
// (DecodeSteps), runs on the empty model under every check of StepChecker.
// A failure prints the steps and what broke, then aborts for libFuzzer to
// keep the input.
#include "step_checker.h"
#include "step_notation.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<Step> steps = DecodeSteps(data, size);
    StepChecker checker;
    checker.Reset();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (!checker.Run(steps[i])) {
            steps.resize(i + 1);
            std::fprintf(stderr, "FAILED after: %s\n%s\n", FormatSteps(steps).c_str(),
                         checker.Failure().c_str());
            std::abort();
        }
    }
    return 0;
}
