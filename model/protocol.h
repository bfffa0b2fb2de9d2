// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The protocols the program plays, one registered list: each is one table
// (its header names its rows, rule ids, reasons, name and key), and every
// other place takes a protocol's key, name, letters and count from here. A
// protocol's number is its place in the list, from 1; a new one goes last, so
// the numbers of the others stay. Reads, writes and evictions run the rows of
// the machine's table; the procedures are the same for every protocol and
// cost the same per step.
#pragma once

#include "dragon_table.h"
#include "firefly_table.h"
#include "mesi_table.h"
#include "mesif_table.h"
#include "moesi_table.h"
#include "msi_table.h"
#include "protocol_table.h"
#include "table_checks.h"

#include <cstdint>
#include <iterator>
#include <string_view>

inline constexpr const ProtocolTable* ProtocolList[] = {&MsiTable,   &MesiTable,   &MoesiTable,
                                                        &MesifTable, &DragonTable, &FireflyTable};
static_assert(ListChecks(ProtocolList));

inline constexpr std::uint8_t ProtocolCount = std::size(ProtocolList); // protocols 1..Count
inline constexpr std::uint8_t protocolMsi = 1;
inline constexpr std::uint8_t protocolMesi = 2; // the program's own
inline constexpr std::uint8_t protocolMoesi = 3;
inline constexpr std::uint8_t protocolMesif = 4;
inline constexpr std::uint8_t protocolDragon = 5;
inline constexpr std::uint8_t protocolFirefly = 6;

// The protocol the window's machine plays (played_machine.h); any other value
// than 1..ProtocolCount plays MESI.
extern std::uint8_t& CurrentProtocol;

// The protocol itself when it is 1..ProtocolCount; otherwise MESI.
constexpr std::uint8_t ValidProtocol(std::uint8_t protocol) {
    return protocol >= 1 && protocol <= ProtocolCount ? protocol : protocolMesi;
}

constexpr const ProtocolTable& TableOf(std::uint8_t protocol) {
    return *ProtocolList[ValidProtocol(protocol) - 1];
}

static_assert(&TableOf(protocolMsi) == &MsiTable && &TableOf(protocolMesi) == &MesiTable &&
                  &TableOf(protocolMoesi) == &MoesiTable,
              "a protocol keeps its number: new ones go last");

const ProtocolTable& TableInUse();

// "MSI", "MESI", "MOESI", "MESIF", "Dragon" or "Firefly"; MESI's for any other value.
constexpr std::string_view ProtocolName(std::uint8_t protocol) {
    return TableOf(protocol).Name;
}

// Its name in small letters, as an option or a lesson names it ("msi",
// "mesi", "moesi"); MESI's for any other value.
constexpr std::string_view ProtocolKey(std::uint8_t protocol) {
    return TableOf(protocol).Key;
}

// The protocol whose name in small letters this is ("msi", "mesi", "moesi",
// as an option or a lesson names it); 0 if none.
constexpr std::uint8_t FindProtocol(std::string_view key) {
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        if (key == ProtocolKey(protocol)) {
            return protocol;
        }
    }
    return 0;
}
