// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The registered protocols named in a message, so that no message lists
// them by hand.
#pragma once

#include <string>
#include <string_view>

// "msi, mesi, … или firefly": each registered protocol's key after `before`
// ("protocol " gives "protocol msi, protocol mesi, …"), the last joined by `last`.
std::string ProtocolKeyWords(std::string_view last, std::string_view before = {});
