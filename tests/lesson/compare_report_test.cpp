// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The comparison's table: each column as wide as its widest entry, the name
// or a count, so that counts of a long lesson stay apart and right-aligned.
#include "compare_report.h"

#include "protocol.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The columns (in characters, not bytes) where each word of the line ends.
std::vector<std::size_t> WordEnds(const std::string& line) {
    std::vector<std::size_t> ends;
    std::size_t column = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) {
            continue;
        }
        ++column;
        const bool last = i + 1 == line.size() || line[i + 1] == ' ';
        if (line[i] != ' ' && last) {
            ends.push_back(column);
        }
    }
    return ends;
}

std::string TableOf(const std::array<std::uint8_t, 3>& protocols,
                    const std::array<LessonStatistics, 3>& statistics) {
    std::FILE* out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    {
        ComparisonReport report(out);
        report.Table(protocols, statistics, 0);
        EXPECT_TRUE(report.Flush());
    }
    std::string text;
    std::rewind(out);
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
        text += static_cast<char>(c);
    }
    std::fclose(out);
    return text.substr(0, text.find("\n\n"));
}

TEST(ComparisonTable, CountsWiderThanTheNamesStayApartAndRightAligned) {
    std::array<LessonStatistics, 3> statistics{};
    // MSI: seven digits in all, MOESI twelve; the transactions as their sums.
    statistics[0].Bus = {1234567, 7654321, 0, 5, 0, 8888893};
    statistics[1].Bus = {12, 3, 0, 0, 0, 15};
    statistics[2].Bus = {1, 0, 99999999999, 0, 0, 100000000000};
    const std::string table = TableOf({protocolMsi, protocolMesi, protocolMoesi}, statistics);
    std::istringstream lines(table);
    std::vector<std::size_t> columns; // the header's: where each name ends
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::size_t> ends = WordEnds(line);
        ASSERT_GE(ends.size(), 3U) << line;
        const std::vector<std::size_t> last(ends.end() - 3, ends.end());
        if (columns.empty()) {
            columns = last;
            continue;
        }
        EXPECT_EQ(last, columns) << table;
    }
    // Apart: the widest counts, two blanks before each.
    EXPECT_NE(table.find("  8888893"), std::string::npos) << table;
    EXPECT_NE(table.find("  100000000000"), std::string::npos) << table;
}

} // namespace
