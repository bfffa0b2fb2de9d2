// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "file_name.h"

#include "utf8.h"

namespace {

// Makes a name fit for a message by walking it sequence by sequence, copying the printable ones
// whole and putting a replacement character for the rest.
constexpr std::string_view Replacement = "\xEF\xBF\xBD"; // U+FFFD

} // namespace

std::string PrintableFileName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    while (!name.empty()) {
        const std::size_t length = Utf8SequenceLength(name);
        const auto first = static_cast<unsigned char>(name[0]);
        if (length == 0 || first < 0x20 || first == 0x7F) {
            shown += Replacement;
            // Drops one byte only, so the bytes after a bad one are still tried as sequences of
            // their own.
            name.remove_prefix(1);
        } else {
            shown += name.substr(0, length);
            name.remove_prefix(length);
        }
    }
    return shown;
}
