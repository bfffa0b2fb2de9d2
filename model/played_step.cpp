// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Apart from the machine itself, so that a program that steps machines of
// its own links no window port.
#include "played_machine.h"

#include "window_port.h"

namespace {

StepResult played{};

} // namespace

const StepResult& PlayRequest(const Request& request) {
    Step(PlayedMachine, request, played);
    for (std::uint8_t i = 0; i < played.SentenceCount; ++i) {
        AppendHistory(View(played.Sentences[i]));
    }
    return played;
}

const StepResult& LastPlayedStep() {
    return played;
}
