// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every step the main window has taken, to go back to any of them. A step is
// kept as its three bytes, and every CheckpointEvery steps the caches before
// the next one; going to step k puts the nearest checkpoint at or before it
// on the model, replays the steps from there, lights step k and keeps the
// caches it left, then puts the present back (model_snapshot.h). Plain C++,
// with no window: the diagram window asks it what to show.
#pragma once

#include "model_snapshot.h"
#include "step_light.h"

#include "lesson.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Going to any step replays at most this many steps less one.
inline constexpr std::size_t CheckpointEvery = 32;

// A step as it happened, and the caches it left.
struct PastStep {
    std::size_t Number; // 1..Count; 0 for none
    StepLight Light;
    CachesCopy After;
};

class Timeline {
  public:
    // Starts afresh from the model as it stands now, under its protocol.
    void Start();

    // A step the window has just taken: the model holds what it leaves.
    void Add(const LessonStep& step);

    std::uint8_t Protocol() const { return protocol; }
    std::size_t Count() const { return steps.size(); }
    const LessonStep& Step(std::size_t number) const { return steps[number - 1]; }

    // Step `number` (1..Count) as it happened; the model, its caches, its
    // transfers on show and its countdown, is as it was before the call.
    // Number 0 for any other.
    void Show(std::size_t number, PastStep& shown) const;

  private:
    std::uint8_t protocol = 0;
    CachesCopy last{}; // the caches the last step left
    std::vector<LessonStep> steps;
    // Checkpoint i holds the caches before step i * CheckpointEvery + 1.
    std::vector<CachesCopy> checkpoints;
};
