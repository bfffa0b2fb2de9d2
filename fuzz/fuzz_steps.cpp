// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer target: the input, decoded as a sequence of clicks and tick runs
// (DecodeSteps), runs on the empty model under every check of StepChecker,
// once under each protocol. A failure prints the protocol, the steps and what
// broke, then aborts for libFuzzer to keep the input.
#include "step_checker.h"
#include "step_notation.h"

#include "busy_countdown.h"
#include "machine.h"
#include "protocol.h"
#include "self_check.h"
#include "step.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A protocol the checker does not model: every step on a machine of its
// own, and the model's rules checked after it and after every tick.
bool RunByItsRules(std::uint8_t protocol, const std::vector<StressStep>& steps, std::size_t& at,
                   ModelRule& broken) {
    Machine machine = StartingMachine(protocol);
    StepResult result{};
    for (at = 0; at < steps.size(); ++at) {
        const StressStep& step = steps[at];
        if (step.Kind == StepKind::Ticks) {
            for (unsigned tick = 0;
                 tick < (step.Ticks == UntilIdle ? 255U : unsigned{step.Ticks}) &&
                 (step.Ticks != UntilIdle || machine.BusyTicks != 0);
                 ++tick) {
                Transfer shown{};
                CountDownTick(machine, shown);
                if ((broken = CheckMachine(machine)) != ModelRule::Holds) {
                    return false;
                }
            }
            continue;
        }
        const Act act = step.Kind == StepKind::Read    ? Act::Read
                        : step.Kind == StepKind::Write ? Act::Write
                        : step.Kind == StepKind::Evict ? Act::Evict
                                                       : Act::Clear;
        Step(machine, {step.Processor, act, step.Block}, result);
        if ((broken = CheckMachine(machine)) != ModelRule::Holds) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<StressStep> steps = DecodeSteps(data, size);
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        if (!StepChecker::Models(protocol)) {
            std::size_t at = 0;
            ModelRule broken = ModelRule::Holds;
            if (!RunByItsRules(protocol, steps, at, broken)) {
                const std::vector<StressStep> failed(
                    steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(at + 1));
                std::fprintf(stderr, "FAILED under %s after: %s\nbroken: %s\n",
                             std::string(ProtocolName(protocol)).c_str(),
                             FormatSteps(failed).c_str(), std::string(RuleName(broken)).c_str());
                std::abort();
            }
            continue;
        }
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
