// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every step the main window has taken, to go back to any of them. A step is
// kept as its three bytes, and every CheckpointEvery steps a copy of the
// machine before the next one; going to step k copies the nearest checkpoint
// at or before it, replays the steps from there on the copy and lights step
// k. The window's machine is never touched. Plain C++, with no window: the
// diagram window asks it what to show.
#pragma once

#include "step_light.h"

#include "lesson.h"

#include "machine.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Going to any step replays at most this many steps less one.
inline constexpr std::size_t CheckpointEvery = 32;

// A step as it happened, and the machine it left.
struct PastStep {
    std::size_t Number; // 1..Count; 0 for none
    StepLight Light;
    Machine After;
};

class Timeline {
  public:
    // Starts afresh from the machine as it stands now, under its protocol.
    void Start(const Machine& present);

    // A step the window has just taken: the machine holds what it leaves.
    void Add(const LessonStep& step, const Machine& present);

    std::uint8_t Protocol() const { return last.Protocol; }
    std::size_t Count() const { return steps.size(); }
    const LessonStep& Step(std::size_t number) const { return steps[number - 1]; }

    // Step `number` (1..Count) as it happened; Number 0 for any other.
    void Show(std::size_t number, PastStep& shown) const;

  private:
    Machine last{}; // idle, with the caches the last step left
    std::vector<LessonStep> steps;
    // Checkpoint i is the machine before step i * CheckpointEvery + 1.
    std::vector<Machine> checkpoints;
};
