// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the benchmarks that set one window beside another (--record's, the
// diagram's) time alike on each: the same click and the same tick, and a
// session of random steps to fill a timeline or a history with.
#pragma once

#include "lesson.h"

#include <benchmark/benchmark.h>

#include <cstddef>

class TForm1;

// The model idle and empty: no line, no transfer, no countdown.
void IdleModel();

// The read of block 5 by processor 1, on an empty model: a miss, so that the
// model, the history and whatever follows the window all act.
void ClickReadMiss(benchmark::State& state, TForm1* form);

// The tick that ends a busy period and redraws the caches.
void RedrawTick(benchmark::State& state, TForm1* form);

// Random reads, writes and removals over six blocks, so that copies meet;
// the same for the same count.
Lesson RandomSession(std::size_t steps);
