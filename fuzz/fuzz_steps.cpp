// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target: the input, decoded as a sequence of clicks and tick runs
// (DecodeSteps), runs on the empty model under every check of StepChecker,
// once under each protocol. A failure prints the protocol, the steps and what
// broke, then aborts for libFuzzer to keep the input.
#include "step_checker.h"
#include "step_notation.h"

#include "protocol.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<StressStep> steps = DecodeSteps(data, size);
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        StepChecker checker(protocol);
        checker.Reset();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (!checker.Run(steps[i])) {
                const std::vector<StressStep> failed(
                    steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(i + 1));
                std::fprintf(stderr, "FAILED under %s after: %s\n%s\n",
                             std::string(ProtocolName(protocol)).c_str(),
                             FormatSteps(failed).c_str(), checker.Failure().c_str());
                std::abort();
            }
        }
    }
    return 0;
}
