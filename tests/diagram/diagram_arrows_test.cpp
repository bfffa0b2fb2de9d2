// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The diagram's arrows are the rows': every row of every protocol finds the
// requester's arrow and the arrow of every copy it changes, each carrying the
// row's label, and no arrow is drawn that no row takes.
#include "diagram_arrows.h"

#include "protocol.h"
#include "protocol_rows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Name(std::uint8_t state) {
    return state == csEmpty ? "none" : std::string(StateLetter(state));
}

std::string RowName(std::uint8_t protocol, const ProtocolRow& row) {
    return std::string(ProtocolName(protocol)) + " rule " + std::to_string(row.Rule);
}

TEST(DiagramArrows, EveryRowOfEveryProtocolHasItsArrows) {
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        const DiagramArrows& arrows = ArrowsOf(protocol);
        EXPECT_EQ(arrows.Overflow, 0);
        for (std::uint8_t i = 1; i <= ProtocolRowCount(protocol); ++i) {
            const ProtocolRow row = ProtocolRowAt(protocol, i);
            const std::string name = RowName(protocol, row);
            const bool miss = row.Event != RowEvent::Evict && row.Own == csInvalid;
            // Without Invalid a miss leaves from «нет строки» only.
            const bool invalid = HasState(ProtocolStates(protocol), csInvalid);
            for (const std::uint8_t from :
                 {miss && !invalid ? csEmpty : row.Own, miss ? csEmpty : row.Own}) {
                const std::uint8_t arrow = OwnArrow(arrows, row, from);
                ASSERT_NE(arrow, 0) << name << " from " << Name(from);
                EXPECT_EQ(arrows.Arrows[arrow].To, row.End) << name;
                EXPECT_TRUE(HasLabel(arrows.Arrows[arrow], OwnLabel(row))) << name;
            }
            for (const std::uint8_t state : ProtocolStates(protocol)) {
                const std::uint8_t end = row.OtherEnd[state];
                const std::uint8_t arrow = OtherArrow(arrows, row, state);
                if (end == csEmpty || end == state) {
                    EXPECT_EQ(arrow, 0) << name << ": a copy in " << Name(state) << " stays";
                    continue;
                }
                ASSERT_NE(arrow, 0) << name << ": another cache's " << Name(state);
                EXPECT_EQ(arrows.Arrows[arrow].To, end) << name;
                EXPECT_TRUE(HasLabel(arrows.Arrows[arrow], OtherLabel(row, state))) << name;
            }
        }
    }
}

// Every arrow leaves and enters the protocol's own states or «нет строки»,
// and some row takes it with each of its labels.
TEST(DiagramArrows, EveryArrowAndLabelIsSomeRows) {
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        const DiagramArrows& arrows = ArrowsOf(protocol);
        const ProtocolTable& table = TableOf(protocol);
        EXPECT_GT(arrows.Count, 0);
        for (std::uint8_t a = 1; a <= arrows.Count; ++a) {
            const DiagramArrow& arrow = arrows.Arrows[a];
            const std::string name = std::string(ProtocolName(protocol)) + " arrow " +
                                     Name(arrow.From) + " -> " + Name(arrow.To);
            EXPECT_TRUE(arrow.From == csEmpty || HasState(table, arrow.From)) << name;
            EXPECT_TRUE(arrow.To == csEmpty || HasState(table, arrow.To)) << name;
            ASSERT_GT(arrow.LabelCount, 0) << name;
            for (std::uint8_t l = 0; l < arrow.LabelCount; ++l) {
                bool taken = false;
                for (std::uint8_t i = 1; i <= ProtocolRowCount(protocol); ++i) {
                    const ProtocolRow row = ProtocolRowAt(protocol, i);
                    if (arrow.Kind == ArrowKind::Own) {
                        taken = taken || (OwnArrow(arrows, row, arrow.From) == a &&
                                          OwnLabel(row) == arrow.Labels[l]);
                    } else {
                        taken = taken || (OtherArrow(arrows, row, arrow.From) == a &&
                                          OtherLabel(row, arrow.From) == arrow.Labels[l]);
                    }
                }
                EXPECT_TRUE(taken) << name << ": " << arrow.Labels[l].Words;
            }
        }
    }
}

// The two kinds are told apart: the same ends may hold both, as another's
// read and the own write do between S and M under MESI.
TEST(DiagramArrows, OwnAndOtherArrowsAreApart) {
    const DiagramArrows& arrows = ArrowsOf(protocolMesi);
    EXPECT_NE(FindArrow(arrows, csShared, csModified, ArrowKind::Own), 0);
    EXPECT_EQ(FindArrow(arrows, csShared, csModified, ArrowKind::Other), 0);
    EXPECT_NE(FindArrow(arrows, csModified, csShared, ArrowKind::Other), 0);
    EXPECT_EQ(FindArrow(arrows, csModified, csShared, ArrowKind::Own), 0);
    // A miss leaves from «нет строки» and from I alike, with the same label.
    const std::uint8_t fromNone = FindArrow(arrows, csEmpty, csExclusive, ArrowKind::Own);
    const std::uint8_t fromInvalid = FindArrow(arrows, csInvalid, csExclusive, ArrowKind::Own);
    ASSERT_NE(fromNone, 0);
    ASSERT_NE(fromInvalid, 0);
    EXPECT_TRUE(HasLabel(arrows.Arrows[fromNone], {"чтение, копий нет", "PrRd / BusRd"}));
    EXPECT_TRUE(HasLabel(arrows.Arrows[fromInvalid], {"чтение, копий нет", "PrRd / BusRd"}));
    // MSI has no E to go to.
    EXPECT_EQ(FindArrow(ArrowsOf(protocolMsi), csEmpty, csExclusive, ArrowKind::Own), 0);
    EXPECT_NE(FindArrow(ArrowsOf(protocolMoesi), csModified, csOwned, ArrowKind::Other), 0);
}

} // namespace
