// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "protocol_words.h"

#include "protocol.h"

#include <cstdint>

std::string ProtocolKeyWords(std::string_view last, std::string_view before) {
    std::string words;
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        // Numbering starts at 1: the first key takes no separator, number ProtocolCount takes
        // `last`, those between a comma. `before` follows the separator.
        words += protocol == 1 ? "" : protocol == ProtocolCount ? std::string(last) : ", ";
        words += before;
        words += ProtocolKey(protocol);
    }
    return words;
}
