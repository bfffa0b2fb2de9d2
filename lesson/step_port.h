// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The selection and the history while RunStep runs a step: every port of the
// model to a window (the real one, or a program's that has none) asks these
// first, so that a step runs alike wherever it runs.
#pragma once

#include <cstdint>
#include <string_view>

// Whether RunStep is running a step now.
bool StepRunning();

// The running step's processor, and whether it reads (otherwise it writes);
// processor 1 and a read when no step runs.
std::uint8_t StepProcessor();
bool StepReads();

// Takes a sentence the model appends to the history while the step runs.
void CollectStepSentence(std::string_view sentence);
