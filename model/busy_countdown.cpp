// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "busy_countdown.h"

#include "played_machine.h"

// Drains the transfer queue at a fixed pace: a tick that finds 1 reloads 20 and takes the next
// transfer, so transfers follow 20 ticks apart. `shown` is written on Show alone.
TickAction CountDownTick(Machine& machine, Transfer& shown) {
    std::uint8_t& busy = machine.BusyTicks;
    if (busy == 0) {
        return TickAction::None;
    }
    if (busy > 1) {
        --busy;
        return TickAction::None;
    }
    if (!IsSlotFree(machine.Queue, 0)) {
        busy = ShowTicks;
        shown = TakeHeadTransfer(machine.Queue);
        return TickAction::Show;
    }
    busy = 0;
    return TickAction::Redraw;
}

TickAction CountDownTick(Transfer& shown) {
    return CountDownTick(PlayedMachine, shown);
}
