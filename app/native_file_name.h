// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A file name between the system and QString without loss. On Linux a name is
// bytes that need not be UTF-8: each byte that is not is carried in the
// QString as U+DC80..U+DCFF, a lone surrogate no UTF-8 name decodes to (as
// Python's "surrogateescape"), and given back to the system as that byte. On
// Windows names are UTF-16, and UTF-8 for lesson/'s files.
#pragma once

#include <QString>

#include <string>
#include <string_view>

// An argument or a name as the system gave it.
QString DecodeNativeText(std::string_view bytes);

// The name as the system spells it, for lesson/'s files.
std::string NativeFileName(const QString& name);
