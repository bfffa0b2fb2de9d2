// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Names each row of a value-parameterized GoogleTest table after its Name
// field, so that every row is reported, and can be run, alone: "read hit M"
// runs as --gtest_filter='*/read_hit_M'.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <type_traits>

namespace row_printing {

// GoogleTest's messages show a row by its name rather than its bytes. A test
// file brings this into the namespace of its rows: using row_printing::PrintTo;
template <typename Row>
concept NamedRow = std::is_constructible_v<std::string, decltype(Row::Name)>;

// Constrained, so that it is preferred to GoogleTest's own PrintTo.
template <NamedRow Row> void PrintTo(const Row& row, std::ostream* out) {
    *out << '"' << row.Name << '"';
}

} // namespace row_printing

struct RowName {
    template <typename Row> std::string operator()(const testing::TestParamInfo<Row>& info) const {
        std::string name;
        bool gap = false;
        for (const char c : std::string(info.param.Name)) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
                if (gap && !name.empty()) {
                    name += '_';
                }
                name += c;
                gap = false;
            } else {
                gap = true;
            }
        }
        return name;
    }
};
