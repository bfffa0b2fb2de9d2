// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The model's port in a program with no window at all (the tests, benchmarks
// and fuzz target of lessons): the selection comes from the running step, and
// the history is the step's outcome.
#include "step_port.h"

#include "window_port.h"

std::uint8_t SelectedProcessor() {
    return StepProcessor();
}

bool ReadSelected() {
    return StepReads();
}

void AppendHistory(std::string_view sentence) {
    CollectStepSentence(sentence);
}
