// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The lookups over the cache table.
#include "cache_notation.h"
#include "row_name.h"

#include "cache_table.h"

#include <gtest/gtest.h>

namespace {

using row_printing::PrintTo;

// The tests share one global cache table, so each starts from a reset model.
class Lookups : public ::testing::Test {
  protected:
    void SetUp() override { ResetModel(); }
};

TEST_F(Lookups, StateLetterNamesTheFiveStatesAndNothingElse) {
    EXPECT_EQ(StateLetter(csModified), "M");
    EXPECT_EQ(StateLetter(csExclusive), "E");
    EXPECT_EQ(StateLetter(csShared), "S");
    EXPECT_EQ(StateLetter(csInvalid), "I");
    EXPECT_EQ(StateLetter(csOwned), "O");
    EXPECT_EQ(StateLetter(csEmpty), "");
    // One past the last state code, and below it the largest 8-bit value: an unknown code must
    // give an empty text, not a read outside the letters.
    EXPECT_EQ(StateLetter(StateCodeCount), "");
    EXPECT_EQ(StateLetter(255), "");
}

// Each entry is first filled with S9, since a table that is already empty would pass even if the
// reset did nothing. The loops run over whole rows, so the guard entries around the lines are
// covered.
TEST_F(Lookups, ResetEmptiesEveryEntryGuardsIncluded) {
    for (auto& row : Caches) {
        for (auto& entry : row) {
            entry = {csShared, 9};
        }
    }
    ResetCaches();
    for (const auto& row : Caches) {
        for (const auto& entry : row) {
            EXPECT_EQ(entry.State, csEmpty);
            EXPECT_EQ(entry.Block, 0);
        }
    }
}

struct FindLineCase {
    const char* Name;
    const char* Cache;
    std::uint8_t Block;
    // Lines are numbered from 1, which leaves 0 free to mean that the block was not found.
    std::uint8_t Line;
};

const FindLineCase FindLineCases[] = {
    {"empty cache", "", 5, 0},
    {"full cache without the block", "M1 E2 S3 I4 M5 E6 S7 I8 M9 E10 S11 I3", 12, 0},
    {"last of twelve lines", "M1 E2 S3 I4 M5 E6 S7 I8 M9 E10 S11 I12", 12, 12},
    {"an invalid first line counts", "I5 S7", 5, 1},
    {"first line of several", "E2 S5 I5", 5, 2},
    {"only the first invalid of several", "I5 I5", 5, 1},
};

class FindLineRows : public Lookups, public ::testing::WithParamInterface<FindLineCase> {};

TEST_P(FindLineRows, FindLine) {
    const FindLineCase& c = GetParam();
    SeedCache(2, c.Cache);
    EXPECT_EQ(FindLine(2, c.Block), c.Line);
}

INSTANTIATE_TEST_SUITE_P(Lookups, FindLineRows, ::testing::ValuesIn(FindLineCases), RowName());

TEST_F(Lookups, FindLineStopsAtTheFirstEmptyLine) {
    // Not a state the transactions make, but the scan must still end there.
    Caches[1][3] = {csShared, 5};
    EXPECT_EQ(FindLine(1, 5), 0);
}

struct FindAllCase {
    const char* Name;
    const char* Caches;
    std::uint8_t Block;
    // The state of the copy found, not a line number; 0 when no cache has the block.
    std::uint8_t Result;
    std::uint8_t Processor; // for a valid result
    std::uint8_t Line;
};

// In the third row cache 1 has only an Invalid copy, so the search goes on to cache 3 and finds M5
// on its third line. In the last row I5 hides the S5 below it, because each cache answers with its
// first line of the block.
const FindAllCase FindAllCases[] = {
    {"in no cache", "M1 | E2 | S3 | I4", 5, 0, 0, 0},
    {"only invalid copies", "I5 | E1 I5 | | I5", 5, csInvalid, 0, 0},
    {"an invalid copy seen first does not stop the search", "I5 | | E1 E2 M5", 5, csModified, 3, 3},
    {"lowest processor wins among shared copies", "| E1 S5 | S5 | S5", 5, csShared, 2, 2},
    {"exclusive copy", "| | | E3 E5", 5, csExclusive, 4, 2},
    {"only the first line of a cache is looked at", "I5 S5 | | |", 5, csInvalid, 0, 0},
};

using Lookup = std::uint8_t (*)(std::uint8_t block, std::uint8_t& processor, std::uint8_t& line);

// Both lookups have the same signature, so one helper runs either of them over the same rows.
void ExpectFound(Lookup lookup, const FindAllCase& c) {
    SeedCaches(c.Caches);
    std::uint8_t processor = 0;
    std::uint8_t line = 0;
    EXPECT_EQ(lookup(c.Block, processor, line), c.Result);
    // The position is compared only for a valid copy. For the other results the zeros in the row
    // are fillers, and callers should not count on the two outputs.
    if (IsValid(c.Result)) {
        EXPECT_EQ(processor, c.Processor);
        EXPECT_EQ(line, c.Line);
    }
}

class FindAllRows : public Lookups, public ::testing::WithParamInterface<FindAllCase> {};

TEST_P(FindAllRows, FindInAllCaches) {
    ExpectFound(FindInAllCaches, GetParam());
}

// Where no owner stands behind a Shared copy, the owner's lookup answers alike.
TEST_P(FindAllRows, FindOwnerAgrees) {
    ExpectFound(FindOwner, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Lookups, FindAllRows, ::testing::ValuesIn(FindAllCases), RowName());

// An owner wins over Shared copies wherever it stands: in the first row S5 in caches 1 and 3 is
// passed over for O5 in cache 4. Without an owner the first Shared copy is the answer.
const FindAllCase FindOwnerCases[] = {
    {"an owner behind shared copies", "S5 | I5 | E1 S5 | O5", 5, csOwned, 4, 1},
    {"an owner before shared copies", "| O5 | S5", 5, csOwned, 2, 1},
    {"a modified copy behind an invalid one", "I5 | E1 M5", 5, csModified, 2, 2},
    {"shared copies without an owner: the lowest processor", "| | S5 | S5", 5, csShared, 3, 1},
    {"an owned line behind an invalid one of its block is not looked at", "I5 O5 | S5", 5, csShared,
     2, 1},
};

class FindOwnerRows : public Lookups, public ::testing::WithParamInterface<FindAllCase> {};

TEST_P(FindOwnerRows, FindOwner) {
    ExpectFound(FindOwner, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Lookups, FindOwnerRows, ::testing::ValuesIn(FindOwnerCases), RowName());

// After describes one cache, not four, so it has no bars.
struct PlaceCase {
    const char* Name;
    const char* Before;
    std::uint8_t State;
    std::uint8_t Block;
    const char* After;
};

const PlaceCase PlaceCases[] = {
    {"empty cache takes line 1", "", csExclusive, 5, "E5"},
    {"grows at the first empty line", "M1 E2", csShared, 5, "M1 E2 S5"},
    {"reuses an invalid line before the first empty one", "M1 I2 S3 E4 M6", csModified, 5,
     "M1 M5 S3 E4 M6"},
    {"lands before an invalid line of its own block", "I3 I5", csShared, 5, "S5 I5"},
    {"fills line 12", "M1 E2 S3 M4 M5 M6 M7 M8 M9 M10 M11", csExclusive, 12,
     "M1 E2 S3 M4 M5 M6 M7 M8 M9 M10 M11 E12"},
    {"a cache of twelve valid lines stays as it is", "M1 E2 S3 M4 M5 M6 M7 M8 M9 M10 M11 M12",
     csExclusive, 7, "M1 E2 S3 M4 M5 M6 M7 M8 M9 M10 M11 M12"},
};

class PlaceLineRows : public Lookups, public ::testing::WithParamInterface<PlaceCase> {};

// Cache 3 is used because another cache follows it, so a write past its end can be seen.
TEST_P(PlaceLineRows, PlaceLine) {
    const PlaceCase& c = GetParam();
    SeedCache(3, c.Before);
    PlaceLine(3, c.State, c.Block);
    EXPECT_EQ(DescribeCache(3), c.After);
    EXPECT_EQ(Caches[3][EntryCount - 1].Block, 0) << "the guard after line 12 is written";
    // The first entry of the next row, which a write running beyond the guard would reach.
    EXPECT_EQ(Caches[4][0].Block, 0);
}

INSTANTIATE_TEST_SUITE_P(Lookups, PlaceLineRows, ::testing::ValuesIn(PlaceCases), RowName());

// There is no processor here, since SetCopiesState works on the block in every cache.
struct CopiesCase {
    const char* Name;
    const char* Before;
    std::uint8_t Block;
    std::uint8_t State;
    const char* After;
};

// Invalid copies are never revived: sharing block 5 turns M5 into S5 but leaves both I5 lines
// alone, and E1 belongs to another block.
const CopiesCase CopiesCases[] = {
    {"shares M and E copies, leaves invalid ones", "M5 | I5 | E1 | I5", 5, csShared,
     "S5 | I5 | E1 | I5"},
    {"invalidates every valid copy, the requester's own too", "S5 | S5 E6 | I5 | S5", 5, csInvalid,
     "I5 | I5 E6 | I5 | I5"},
    {"changes every matching line, not only the first", "S5 S5", 5, csExclusive, "E5 E5 |  |  | "},
    {"other blocks untouched", "M4 E6 | S7", 5, csInvalid, "M4 E6 | S7 |  | "},
};

class SetCopiesRows : public Lookups, public ::testing::WithParamInterface<CopiesCase> {};

TEST_P(SetCopiesRows, SetCopiesState) {
    const CopiesCase& c = GetParam();
    SeedCaches(c.Before);
    // The requester's own copy changes with the rest, so a writer that is to end in M has to set
    // its own line after this call.
    SetCopiesState(c.Block, c.State);
    EXPECT_EQ(DescribeCaches(), c.After);
}

INSTANTIATE_TEST_SUITE_P(Lookups, SetCopiesRows, ::testing::ValuesIn(CopiesCases), RowName());

} // namespace
