// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cloze.h"

namespace {

// A Cloze part: HTML first, then Cloze's own characters.
std::string Part(std::string_view plain) {
    // The order matters: HtmlEscape turns a quote into &quot; first, so ClozeEscape meets only
    // characters it must guard. `"#` becomes `&quot;#`, then `&quot;\#`; the other way round, the
    // quote would leave a stray backslash before its entity.
    return ClozeEscape(HtmlEscape(plain));
}

} // namespace

std::string ClozeEscape(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '}' || c == '#' || c == '~' || c == '/' || c == '"' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

std::string HtmlEscape(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            // One pass over the input, so the ampersand of an entity just written is not escaped
            // again: `<` gives `&lt;`, not `&amp;lt;`.
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string XmlEscape(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string ClozeMultichoice(const std::vector<ClozeChoice>& choices) {
    std::string field = "{1:MULTICHOICE:";
    for (std::size_t i = 0; i < choices.size(); ++i) {
        field += i == 0 ? "" : "~";
        field += choices[i].Right ? "=" : "";
        field += Part(choices[i].Text);
        if (!choices[i].Feedback.empty()) {
            // This '#' is added after escaping, so it stays a marker, while one inside the text
            // gets a backslash. S, right, with feedback "ok", then M without any give
            // {1:MULTICHOICE:=S#ok~M}.
            field += '#' + Part(choices[i].Feedback);
        }
    }
    return field + "}";
}

std::string ClozeNumerical(std::uint64_t right) {
    return "{1:NUMERICAL:=" + std::to_string(right) + ":0}";
}
