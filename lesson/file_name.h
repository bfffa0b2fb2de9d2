// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// File names as the system gives them. On Linux a name is bytes, which need
// not be UTF-8 (a file from an old Windows disk: "caf\xE9.mesi"); such a name
// still opens, and is shown as best it can be. On Windows names are UTF-8 here.
#pragma once

#include <string>
#include <string_view>

// The name for a message, in UTF-8 on one line: a byte that is not UTF-8, or
// a control character, is shown as U+FFFD.
std::string PrintableFileName(std::string_view name);
