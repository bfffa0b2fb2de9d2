// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window benchmarks share: real windows shown offscreen, and a main
// (offscreen_benchmark_main.cpp) that sets up Qt and runs what each registers.
#pragma once

#include "form1.h"

// Registers the benchmarks of one program; called once the application exists.
void RegisterBenchmarks();

// A new real window, shown offscreen, with its timer stopped so that only the
// benchmark calls the tick handler. It lives until the benchmarks have run.
TForm1& MakeShownWindow();

// Handles what the last change left pending, the repaint included, as the
// event loop would before the next tick.
void DeliverPendingEvents();
