// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Each reason stands beside its row in its table; here its placeholders are
// filled in.
#include "rule_reasons.h"

#include "protocol_rules.h"

#include <string_view>

Text RuleReason(std::uint8_t rule, std::uint8_t processor, std::uint8_t owner) {
    Text reason{};
    const std::string_view text = ReasonOf(rule);
    std::size_t start = 0;
    for (std::size_t at = 0; at + 2 < text.size(); ++at) {
        if (text[at] == '{' && text[at + 2] == '}' &&
            (text[at + 1] == 'p' || text[at + 1] == 'o')) {
            Append(reason, text.substr(start, at - start));
            Append(reason, text[at + 1] == 'p' ? processor : owner);
            start = at + 3;
            at += 2;
        }
    }
    Append(reason, text.substr(start));
    return reason;
}
