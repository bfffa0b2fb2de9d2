// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "timeline.h"

#include "step_effect.h"

#include "protocol.h"

// Keeps past steps beside periodic cache copies, and rebuilds one by replaying on the live model.
// Start comes first: it sets the `last` that Add needs.
void Timeline::Start() {
    protocol = ValidProtocol(CurrentProtocol);
    last = CopyCaches();
    steps.clear();
    checkpoints.clear();
}

void Timeline::Add(const LessonStep& step) {
    if (steps.size() % CheckpointEvery == 0) {
        // The model already holds the new step's result, so the checkpoint takes `last`, not yet
        // refreshed.
        checkpoints.push_back(last);
    }
    steps.push_back(step);
    last = CopyCaches();
}

void Timeline::Show(std::size_t number, PastStep& shown) const {
    shown.Number = 0;
    if (number < 1 || number > steps.size()) {
        return;
    }
    const ModelSnapshot present = SaveModel();
    // Step 32 uses checkpoint 0 and replays 31 steps; step 33 uses checkpoint 1 and replays none.
    const std::size_t checkpoint = (number - 1) / CheckpointEvery;
    IdleModel(checkpoints[checkpoint], protocol);
    StepOutcome passed{};
    for (std::size_t n = checkpoint * CheckpointEvery + 1; n < number; ++n) {
        RunStep(steps[n - 1], passed);
    }
    RunLitStep(steps[number - 1], shown.Light);
    shown.After = CopyCaches();
    shown.Number = number;
    RestoreModel(present);
}
