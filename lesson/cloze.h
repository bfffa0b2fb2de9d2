// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Moodle's embedded answers (Cloze) as its documentation gives them: a field
// is {WEIGHT:TYPE:ANSWERS}, the answers apart by '~', the right one marked
// '=', its feedback after '#'; within an answer or a feedback, '}', '#',
// '~', '/', '"' and '\' stand after a backslash. The question text around
// the fields is HTML, and the whole question goes into XML.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ClozeChoice {
    std::string Text; // plain text
    bool Right;
    std::string Feedback; // plain text; may be empty
};

// A drop-down list: {1:MULTICHOICE:=S#…~M~…}.
std::string ClozeMultichoice(const std::vector<ClozeChoice>& choices);

// A number to type, right only when exact: {1:NUMERICAL:=2:0}.
std::string ClozeNumerical(std::uint64_t right);

// The backslash before each of } # ~ / " \.
std::string ClozeEscape(std::string_view text);

// Plain text as HTML: & < > " as their named entities (never a numeric one,
// whose '#' a Cloze field would take for the start of a feedback).
std::string HtmlEscape(std::string_view text);

// Text as the content of an XML element: & < > as entities.
std::string XmlEscape(std::string_view text);
