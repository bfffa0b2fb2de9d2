// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One lesson step on a machine as a click on an idle window applies it: the
// step (step.h), then its transfers shown and the machine idle again, so
// that the next step is never refused.
#pragma once

#include "lesson.h"

#include "machine.h"
#include "step.h"

#include <cstdint>

// The request a lesson step makes.
Request RequestOf(const LessonStep& step);

// Runs the step on the machine, which must be idle, as it is after any
// earlier RunStep, so no read or write is refused.
StepResult RunStep(Machine& machine, const LessonStep& step);
// The same into a result the caller keeps, for a run of many steps (step.h).
void RunStep(Machine& machine, const LessonStep& step, StepResult& result);

// The block's state in each cache of the machine, as BlockStates gives it.
BlockExpect ObserveBlock(const Machine& machine, std::uint8_t block);

// The machine's four caches, line by line.
CachesExpect ObserveCaches(const Machine& machine);

// The step's transfers as a lesson states them, and whether one of them
// wrote a block from a cache back to memory (a block sent from cache to cache
// is no write-back).
BusExpect BusOf(const StepResult& result);
bool WroteBack(const StepResult& result);
