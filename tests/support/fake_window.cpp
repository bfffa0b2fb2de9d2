// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fake_window.h"

#include "window_port.h"

FakeWindow Fake;

std::uint8_t SelectedProcessor() {
    return Fake.Processor;
}

bool ReadSelected() {
    return Fake.Read;
}

void AppendHistory(std::string_view sentence) {
    Fake.History.emplace_back(sentence);
}
