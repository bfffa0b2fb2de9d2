// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules of all registered protocols (protocol.h): every row of a read and
// write table or an eviction table has its rule id, which its table's header
// defines beside the row; 0 names no rule. A table that reuses another's row
// (MSI and MOESI take MESI's where they act alike) reuses its id, so an id
// names one row, with one reason, wherever it stands.
#pragma once

#include "protocol.h"
#include "protocol_table.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace protocol_rules {

// Each row with the rule, in every table, to `take`; it returns false to stop.
template <typename Take> constexpr void EachRow(std::uint8_t rule, Take take) {
    for (const ProtocolTable* table : ProtocolList) {
        for (const AccessRow& row : table->Access) {
            if (row.Rule == rule && !take(row.Traffic, row.Reason)) {
                return;
            }
        }
        for (const EvictionRow& row : table->Eviction) {
            if (row.Rule == rule && !take(row.Traffic, row.Reason)) {
                return;
            }
        }
    }
}

constexpr Bus TrafficOf(std::uint8_t rule) {
    Bus traffic = Bus::None;
    EachRow(rule, [&](Bus bus, std::string_view) {
        traffic = bus;
        return false;
    });
    return traffic;
}

} // namespace protocol_rules

// The highest rule id of any table: the ids run 1..RuleCount.
constexpr std::uint8_t HighestRule() {
    std::uint8_t highest = 0;
    for (const ProtocolTable* table : ProtocolList) {
        for (const AccessRow& row : table->Access) {
            highest = row.Rule > highest ? row.Rule : highest;
        }
        for (const EvictionRow& row : table->Eviction) {
            highest = row.Rule > highest ? row.Rule : highest;
        }
    }
    return highest;
}
inline constexpr std::uint8_t RuleCount = HighestRule();

// The reason of the rule's row; empty for no rule.
constexpr std::string_view ReasonOf(std::uint8_t rule) {
    std::string_view reason;
    protocol_rules::EachRow(rule, [&](Bus, std::string_view said) {
        reason = said;
        return false;
    });
    return reason;
}

// Whether a step under the rule writes the block from a cache back to memory
// (the transfer «запись из кэш»).
constexpr bool RuleWritesBack(std::uint8_t rule) {
    const Bus traffic = protocol_rules::TrafficOf(rule);
    return traffic == Bus::FlushThenRead || traffic == Bus::WriteBack ||
           traffic == Bus::CacheToCacheWritingBack;
}

// Whether a step under the rule sends the block from the owner's cache into
// the requester's, memory left as it is (the transfer «из кэш… в кэш…»).
constexpr bool RuleSendsCacheToCache(std::uint8_t rule) {
    const Bus traffic = protocol_rules::TrafficOf(rule);
    return traffic == Bus::CacheToCache || traffic == Bus::CacheToCacheWritingBack;
}

// Every id from 1 to RuleCount names rows, and all rows of one id have one
// reason and one bus transaction: no table gave another's id to a row of its own.
constexpr bool EachRuleIdNamesOneRow() {
    for (std::uint8_t rule = 1; rule <= RuleCount; ++rule) {
        const std::string_view reason = ReasonOf(rule);
        const Bus traffic = protocol_rules::TrafficOf(rule);
        bool alike = !reason.empty();
        protocol_rules::EachRow(rule, [&](Bus bus, std::string_view said) {
            alike = alike && bus == traffic && said == reason;
            return alike;
        });
        if (!alike) {
            return false;
        }
    }
    return true;
}
static_assert(EachRuleIdNamesOneRow(), "a rule id names one row, with one reason, in every table");

// The bus transactions of a step under each rule, as the textbooks count
// them: one for a read, a read for ownership, an upgrade or a removal's
// write-back, one for a miss that the owner or a forwarder answers, however
// many transfers the window shows, and one more for an update.
inline constexpr std::array<std::uint8_t, RuleCount + 1> RuleTransactions = [] {
    std::array<std::uint8_t, RuleCount + 1> counts{};
    for (const ProtocolTable* table : ProtocolList) {
        for (const AccessRow& row : table->Access) {
            counts[row.Rule] = static_cast<std::uint8_t>((row.Traffic != Bus::None ? 1 : 0) +
                                                         (row.Updates != Update::None ? 1 : 0));
        }
        for (const EvictionRow& row : table->Eviction) {
            counts[row.Rule] = row.Traffic != Bus::None ? 1 : 0;
        }
    }
    return counts;
}();

// Whether a step under the rule is an upgrade: the other copies go, no data moves.
inline constexpr std::array<bool, RuleCount + 1> RuleUpgrades = [] {
    std::array<bool, RuleCount + 1> upgrades{};
    for (const ProtocolTable* table : ProtocolList) {
        for (const AccessRow& row : table->Access) {
            upgrades[row.Rule] = row.Traffic == Bus::Upgrade;
        }
    }
    return upgrades;
}();
