// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules by the names a template gives them: each row of the model's
// tables carries its rule's name (protocol_table.h), and these look them up.
// The names are the course's and stay put whatever numbers the model gives
// its rules, so a teacher's templates keep working when the tables change.
#pragma once

#include <cstdint>
#include <string_view>

// "read-miss-modified-copy", as the examples' lessons of that rule are named;
// empty for a rule that has none.
std::string_view RuleName(std::uint8_t rule);

// The rule of that name (protocol_rules.h); 0 if none.
std::uint8_t FindRuleNamed(std::string_view name);

// Whether a step of the protocol can follow the rule: a row of its table names it.
bool ProtocolHasRule(std::uint8_t protocol, std::uint8_t rule);

// The operation (lesson.h) whose steps follow the rule: opRead, opWrite or opEvict.
std::uint8_t RuleOperation(std::uint8_t rule);
