// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A short text of fixed room, built without allocation: the sentences of the
// history and the captions the model hands to the window, held as UTF-8.
#pragma once

#include <cstdint>
#include <string_view>

struct Text {
    // The longest sentence, a write that takes another cache's Modified copy of
    // a two-digit block ("…записан в ОП, а из ОП в кэш процессора3 и
    // модифицирован там"), takes 156 bytes.
    static constexpr std::uint8_t Room = 200;
    char Chars[Room];
    std::uint8_t Length;
};

// Each appends what fits and drops the rest.
void Append(Text& text, std::string_view piece);
void Append(Text& text, std::uint8_t number); // decimal, no padding

std::string_view View(const Text& text);
