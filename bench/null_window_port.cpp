// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as the model benchmark sees it: selections it sets itself, and a
// history that only counts what it is given, so no window cost is measured.
#include "null_window_port.h"

#include "window_port.h"

std::uint8_t BenchProcessor = 1;
bool BenchRead = true;
std::size_t BenchHistoryBytes = 0;

std::uint8_t SelectedProcessor() {
    return BenchProcessor;
}

bool ReadSelected() {
    return BenchRead;
}

void AppendHistory(std::string_view sentence) {
    BenchHistoryBytes += sentence.size();
}
