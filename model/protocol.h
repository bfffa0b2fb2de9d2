// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The protocol the model plays: MESI unless a front end picks another at
// start-up. Reads, writes and evictions run the rows of its table; the
// procedures are the same for every protocol and cost the same per step.
#pragma once

#include "mesi_table.h"
#include "moesi_table.h"
#include "msi_table.h"
#include "protocol_table.h"

#include <cstdint>
#include <string_view>

inline constexpr std::uint8_t protocolMsi = 1;
inline constexpr std::uint8_t protocolMesi = 2;
inline constexpr std::uint8_t protocolMoesi = 3;
inline constexpr std::uint8_t ProtocolCount = 3; // protocols 1..3

// The protocol the window's machine plays (played_machine.h); any other value
// than 1..3 plays MESI.
extern std::uint8_t& CurrentProtocol;

// The protocol itself when it is 1..3; otherwise MESI.
constexpr std::uint8_t ValidProtocol(std::uint8_t protocol) {
    return protocol >= 1 && protocol <= ProtocolCount ? protocol : protocolMesi;
}

constexpr const ProtocolTable& TableOf(std::uint8_t protocol) {
    switch (ValidProtocol(protocol)) {
    case protocolMsi:
        return MsiTable;
    case protocolMoesi:
        return MoesiTable;
    default:
        return MesiTable;
    }
}

const ProtocolTable& TableInUse();

// "MSI", "MESI" or "MOESI"; MESI's for any other value.
std::string_view ProtocolName(std::uint8_t protocol);

// Its name in small letters, as an option or a lesson names it ("msi",
// "mesi", "moesi"); MESI's for any other value.
std::string_view ProtocolKey(std::uint8_t protocol);

// The protocol whose name in small letters this is ("msi", "mesi", "moesi",
// as an option or a lesson names it); 0 if none.
std::uint8_t FindProtocol(std::string_view key);
