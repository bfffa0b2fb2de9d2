// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "step_light.h"

#include "cache_table.h"
#include "protocol.h"

namespace {

// Lights the arrows a step under the rule takes from the states before it.
void LightRule(StepLight& light, std::uint8_t requester, std::uint8_t rule,
               const BlockStateRow& before) {
    const std::uint8_t index = RowOfRule(light.Protocol, rule);
    if (index == 0) {
        return; // a line in a state the protocol lacks: no rule, nothing changes
    }
    const ProtocolRow row = ProtocolRowAt(light.Protocol, index);
    const DiagramArrows& arrows = ArrowsOf(light.Protocol);
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        const std::uint8_t state = before[p - 1];
        light.Taken[p - 1] |= ArrowBit(p == requester ? OwnArrow(arrows, row, state)
                                                      : OtherArrow(arrows, row, state));
    }
}

} // namespace

void LightStep(std::uint8_t protocol, const LessonStep& step, const StepResult& result,
               StepLight& light) {
    light.Step = step;
    light.Protocol = ValidProtocol(protocol);
    light.Rule = HasBlock(step) ? result.Rule : 0;
    light.Owner = result.Owner;
    light.Taken = {};
    light.Removed = result.RemovalCount;
    light.Outcome = result;
    const std::uint8_t p = ValidProcessor(step.Processor);
    // A clear is the removal of the cache's top line, as many times as it
    // held lines: each removal is a step of its own rule.
    for (std::uint8_t i = 0; i < result.RemovalCount; ++i) {
        LightRule(light, p, result.Removals[i].Rule, result.Removals[i].Before);
    }
    if (HasBlock(step)) {
        LightRule(light, p, light.Rule, result.Before);
    }
}

void RunLitStep(Machine& machine, const LessonStep& step, StepLight& light) {
    StepResult result{};
    RunStep(machine, step, result);
    LightStep(machine.Protocol, step, result, light);
}

ArrowLabel TakenLabel(const StepLight& light, std::uint8_t processor) {
    const std::uint8_t index = RowOfRule(light.Protocol, light.Rule);
    if (index == 0 || processor < 1 || processor > ProcessorCount) {
        return {};
    }
    const ProtocolRow row = ProtocolRowAt(light.Protocol, index);
    return processor == ValidProcessor(light.Step.Processor)
               ? OwnLabel(row)
               : OtherLabel(row, light.Outcome.Before[processor - 1]);
}
