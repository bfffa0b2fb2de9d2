// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text.h"

// Builds text in a fixed buffer: Append silently drops whatever exceeds Text::Room, and View
// points into the Text it is given.
void Append(Text& text, std::string_view piece) {
    for (const char c : piece) {
        if (text.Length >= Text::Room) {
            return;
        }
        text.Chars[text.Length++] = c;
    }
}

void Append(Text& text, std::uint8_t number) {
    char digits[3];
    std::uint8_t count = 0;
    // Digits come out lowest first, so 120 is stored as 0, 2, 1 and appended backwards; zero still
    // gives one digit.
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number = static_cast<std::uint8_t>(number / 10);
    } while (number != 0 && count < sizeof digits);
    while (count > 0) {
        Append(text, std::string_view(&digits[--count], 1));
    }
}

std::string_view View(const Text& text) {
    return {text.Chars, text.Length};
}
