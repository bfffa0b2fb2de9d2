// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "protocol.h"

std::uint8_t CurrentProtocol = protocolMesi;

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

const ProtocolTable& TableInUse() {
    return TableOf(CurrentProtocol);
}

std::string_view ProtocolName(std::uint8_t protocol) {
    return TableOf(protocol).Name;
}

std::uint8_t FindProtocol(std::string_view name) {
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        if (SameLetters(name, ProtocolName(protocol))) {
            return protocol;
        }
    }
    return 0;
}
