// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "protocol.h"

namespace {

// Each protocol's name in small letters, by its number.
constexpr std::string_view Keys[ProtocolCount + 1] = {{}, "msi", "mesi", "moesi"};

} // namespace

const ProtocolTable& TableInUse() {
    return TableOf(CurrentProtocol);
}

std::string_view ProtocolName(std::uint8_t protocol) {
    return TableOf(protocol).Name;
}

std::string_view ProtocolKey(std::uint8_t protocol) {
    return Keys[ValidProtocol(protocol)];
}

std::uint8_t FindProtocol(std::string_view key) {
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        if (key == Keys[protocol]) {
            return protocol;
        }
    }
    return 0;
}
