// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the model needs of the window, and all it may touch of it. The window
// defines these; a test that runs the model alone defines its own.
#pragma once

#include <cstdint>
#include <string_view>

// The processor whose radio button is checked, 1..4.
std::uint8_t SelectedProcessor();

// Whether the read operation is checked; otherwise a block click writes.
bool ReadSelected();

// Appends the sentence as a new last line of the history.
void AppendHistory(std::string_view sentence);
