// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's read or write: a request of the selection, stepped on the
// window's machine (step.h).
#include "block_access.h"

#include "played_machine.h"
#include "window_port.h"

Text AccessBlock(std::uint8_t block) {
    const Request request{SelectedProcessor(), ReadSelected() ? Act::Read : Act::Write, block};
    return PlayRequest(request).Caption;
}
