// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One step as the state diagram lights it: the step's result (step.h) with
// the arrows each cache took. A read, write or removal lights the
// requester's arrow of its rule and the arrow of every copy the rule changes
// in another cache; a clear lights every removal it made, line by line, in
// the order the window makes them.
#pragma once

#include "diagram_arrows.h"

#include "lesson.h"
#include "step_effect.h"

#include "machine.h"
#include "step.h"

#include <array>
#include <cstdint>

// A set of arrows of one protocol: bit a for arrow a.
using ArrowSet = std::uint64_t;

constexpr ArrowSet ArrowBit(std::uint8_t arrow) {
    return arrow >= 1 && arrow <= MostArrows ? ArrowSet{1} << arrow : 0;
}

struct StepLight {
    LessonStep Step;
    std::uint8_t Protocol;
    std::uint8_t Rule;  // protocol_rules.h; 0 for a clear
    std::uint8_t Owner; // the processor whose M or O copy was written back first or sent, else 0
    // The arrows each cache took, index 0 for processor 1.
    std::array<ArrowSet, ProcessorCount> Taken;
    std::uint8_t Removed; // a clear's removals
    // What the step did.
    StepResult Outcome;
};

// Lights the step from what it did under the protocol.
void LightStep(std::uint8_t protocol, const LessonStep& step, const StepResult& result,
               StepLight& light);

// Runs the step on the machine, which must be idle, as RunStep does, and
// lights it; the machine then holds what it leaves.
void RunLitStep(Machine& machine, const LessonStep& step, StepLight& light);

// For a read, write or removal: the label, among its arrow's, of the row by
// which the processor's cache took its arrow; empty for a clear.
ArrowLabel TakenLabel(const StepLight& light, std::uint8_t processor);

// Whether the step names a block, whose states Outcome gives.
constexpr bool HasBlock(const LessonStep& step) {
    return step.Operation != opClear && step.Block >= 1 && step.Block <= BlockCount;
}
