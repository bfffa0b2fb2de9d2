// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The countdown that paces the transfer display, in ticks of the window's timer.
#pragma once

#include "machine.h"
#include "transfer_queue.h"

#include <cstdint>

// 0   idle: a read or write may start; ticks do nothing
// 1   due: the next tick shows the head transfer, or, with none left, ends the busy period
// 2   set by an eviction: due one tick later
// 20  a transfer is on show; counted down one a tick
// The window's machine's (played_machine.h).
extern std::uint8_t& BusyTicks;

inline constexpr std::uint8_t AccessDelay = 1;
inline constexpr std::uint8_t EvictionDelay = 2;
inline constexpr std::uint8_t ShowTicks = 20;

// What one tick asks the display to do.
enum class TickAction : std::uint8_t {
    None,   // nothing to draw
    Show,   // put the block numbers back, then show the taken transfer on its block's button
    Redraw, // put the block numbers back, then redraw the caches; the system is idle again
};

// Counts the machine's countdown down by one tick. On the tick that finds 1 it
// takes the head transfer into `shown` (and asks to show it) or, with the
// queue empty, returns to idle (and asks for the redraw). The form without a
// machine ticks the window's.
TickAction CountDownTick(Machine& machine, Transfer& shown);
TickAction CountDownTick(Transfer& shown);
