// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "busy_countdown.h"

// Counts a busy period down, taking queued transfers one at a time until none is left.
std::uint8_t BusyTicks = 0;

TickAction CountDownTick(Transfer& shown) {
    if (BusyTicks == 0) {
        return TickAction::None;
    }
    if (BusyTicks > 1) {
        --BusyTicks;
        return TickAction::None;
    }
    if (!IsSlotFree(0)) {
        // The next transfer, or the redraw, comes 20 ticks later: 19 bring the count to 1, and the
        // 20th finds it there.
        BusyTicks = ShowTicks;
        shown = TakeHeadTransfer();
        return TickAction::Show;
    }
    BusyTicks = 0;
    return TickAction::Redraw;
}
