// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "timeline.h"

#include "step_effect.h"

#include "protocol.h"

namespace {

// A step is replayed as a lesson runs it: from an idle machine.
Machine Idle(const Machine& machine) {
    Machine idle = machine;
    Settle(idle);
    idle.Protocol = ValidProtocol(idle.Protocol);
    return idle;
}

} // namespace

void Timeline::Start(const Machine& present) {
    last = Idle(present);
    steps.clear();
    checkpoints.clear();
}

void Timeline::Add(const LessonStep& step, const Machine& present) {
    // Runs before the push, while last is still the machine this step starts from: adding steps 1,
    // 33 and 65 finds sizes 0, 32 and 64 and stores a checkpoint.
    if (steps.size() % CheckpointEvery == 0) {
        checkpoints.push_back(last);
    }
    steps.push_back(step);
    last = Idle(present);
}

void Timeline::Show(std::size_t number, PastStep& shown) const {
    // On an out-of-range number only Number is reset; Light and After keep what they held.
    shown.Number = 0;
    if (number < 1 || number > steps.size()) {
        return;
    }
    const std::size_t checkpoint = (number - 1) / CheckpointEvery;
    Machine machine = checkpoints[checkpoint];
    StepResult passed{};
    // Step 32 uses checkpoint 0 and replays steps 1 to 31; step 33 uses checkpoint 1 and replays
    // none.
    for (std::size_t n = checkpoint * CheckpointEvery + 1; n < number; ++n) {
        RunStep(machine, steps[n - 1], passed);
    }
    RunLitStep(machine, steps[number - 1], shown.Light);
    shown.After = machine;
    shown.Number = number;
}
