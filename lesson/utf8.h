// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// UTF-8 as the lesson reader and file names take it: strict, so that a byte
// of another encoding is seen as such.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the UTF-8 sequence that `text` starts with; 0 when its first
// byte starts none (overlong forms, surrogates and code points above U+10FFFF
// included) or `text` is empty.
std::size_t Utf8SequenceLength(std::string_view text);
