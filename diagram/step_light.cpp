// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "step_light.h"

#include "block_access.h"
#include "block_eviction.h"
#include "cache_table.h"
#include "protocol.h"

namespace {

// Lights the arrows a step under the rule takes from the states before it.
void LightRule(StepLight& light, std::uint8_t requester, std::uint8_t rule,
               const std::array<std::uint8_t, ProcessorCount>& before) {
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

void Keep(StepOutcome& whole, const StepOutcome& part) {
    for (std::uint8_t i = 0; i < part.SentenceCount && whole.SentenceCount < LineCount; ++i) {
        whole.Sentences[whole.SentenceCount++] = part.Sentences[i];
    }
    for (std::uint8_t i = 0; i < part.TransferCount && whole.TransferCount < QueueCapacity; ++i) {
        whole.Transfers[whole.TransferCount++] = part.Transfers[i];
    }
}

// A clear is the removal of the cache's top line, as many times as it holds
// lines: each removal is a step of its own rule.
void RunLitClear(const LessonStep& step, StepLight& light) {
    const std::uint8_t p = ValidProcessor(step.Processor);
    StepOutcome part{};
    for (std::uint8_t n = 0; n < LineCount && Caches[p][1].Block != 0; ++n) {
        const LessonStep removal{p, opEvict, Caches[p][1].Block};
        LightRule(light, p, EvictionRule(p, removal.Block), ObserveBlock(removal.Block).States);
        RunStep(removal, part);
        Keep(light.Outcome, part);
        ++light.Removed;
    }
}

} // namespace

void RunLitStep(const LessonStep& step, StepLight& light) {
    light.Step = step;
    light.Protocol = ValidProtocol(CurrentProtocol);
    light.Rule = 0;
    light.Owner = 0;
    light.Taken = {};
    light.Removed = 0;
    if (step.Operation == opClear) {
        light.Outcome = {};
        RunLitClear(step, light);
        return;
    }
    const std::uint8_t p = ValidProcessor(step.Processor);
    const bool access = step.Operation == opRead || step.Operation == opWrite;
    if (HasBlock(step)) {
        light.Rule = access ? AccessRule(p, step.Operation == opRead, step.Block, light.Owner)
                            : EvictionRule(p, step.Block);
    }
    RunStep(step, light.Outcome);
    LightRule(light, p, light.Rule, light.Outcome.Before);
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
