// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rule_names.h"

#include "lesson.h"

#include "protocol.h"

namespace {

// What a template asks of a rule, from the first row that has it: the tables
// hold one name per rule (ListChecks in table_checks.h).
struct RuleFound {
    std::uint8_t Rule = 0;
    std::string_view Name;
    std::uint8_t Operation = 0;
};

// The first row of the registered tables for which `match` holds.
template <typename Match> RuleFound FindRow(Match match) {
    for (const ProtocolTable* table : ProtocolList) {
        for (const AccessRow& row : table->Access) {
            if (match(row.Rule, row.Name)) {
                return {row.Rule, row.Name, row.Op == Operation::Read ? opRead : opWrite};
            }
        }
        for (const EvictionRow& row : table->Eviction) {
            if (match(row.Rule, row.Name)) {
                return {row.Rule, row.Name, opEvict};
            }
        }
    }
    return {};
}

RuleFound RowOf(std::uint8_t rule) {
    return FindRow([rule](std::uint8_t its, std::string_view) { return rule != 0 && its == rule; });
}

} // namespace

std::string_view RuleName(std::uint8_t rule) {
    return RowOf(rule).Name;
}

std::uint8_t FindRuleNamed(std::string_view name) {
    return FindRow(
               [name](std::uint8_t, std::string_view its) { return !name.empty() && its == name; })
        .Rule;
}

std::uint8_t RuleOperation(std::uint8_t rule) {
    return RowOf(rule).Operation;
}

bool ProtocolHasRule(std::uint8_t protocol, std::uint8_t rule) {
    const ProtocolTable& table = TableOf(protocol);
    for (const AccessRow& row : table.Access) {
        if (row.Rule == rule) {
            return true;
        }
    }
    for (const EvictionRow& row : table.Eviction) {
        if (row.Rule == rule) {
            return true;
        }
    }
    return false;
}
