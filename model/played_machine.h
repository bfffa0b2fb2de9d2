// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The one machine the main window plays. The model's global names (Caches,
// the queue's columns, BusyTicks, CurrentProtocol) are views of its fields,
// and AccessBlock, EvictBlock and ClearCache step it: a thin face, so that the
// window reads and writes the model as it always has, while every other view
// steps machines of its own (step.h).
#pragma once

#include "machine.h"
#include "step.h"

extern Machine PlayedMachine;

// Steps the window's machine, hands the step's sentences to the history
// (window_port.h) and keeps the result until the next step.
const StepResult& PlayRequest(const Request& request);

// What the window's machine's last step did; nothing before the first.
const StepResult& LastPlayedStep();
