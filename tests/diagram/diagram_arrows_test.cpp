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
#include <vector>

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
                // An Owned copy that sends the block and stays takes its loop.
                const bool answers =
                    state == csOwned && end == state && row.Traffic == Bus::CacheToCache;
                if (end == csEmpty || (end == state && !answers)) {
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

// The owner's arrows on another's miss, as a textbook draws them: MSI and
// MESI write the block back to memory (Flush в ОП), MOESI's owner sends it to
// the requester's cache (Flush в кэш).
struct OwnerCase {
    std::uint8_t Protocol;
    std::uint8_t From;
    std::uint8_t To;
    std::vector<ArrowLabel> Labels;
};

TEST(DiagramArrows, TheOwnerFlushesAsItsProtocolSays) {
    const OwnerCase cases[] = {
        {protocolMsi, csModified, csShared, {{"другой читает", "BusRd / Flush в ОП"}}},
        {protocolMsi, csModified, csInvalid, {{"другой пишет", "BusRdX / Flush в ОП"}}},
        {protocolMesi, csModified, csShared, {{"другой читает", "BusRd / Flush в ОП"}}},
        {protocolMesi, csModified, csInvalid, {{"другой пишет", "BusRdX / Flush в ОП"}}},
        {protocolMoesi, csModified, csOwned, {{"другой читает", "BusRd / Flush в кэш"}}},
        {protocolMoesi, csModified, csInvalid, {{"другой пишет", "BusRdX / Flush в кэш"}}},
        {protocolMoesi,
         csOwned,
         csInvalid,
         {{"другой пишет", "BusUpgr"}, {"другой пишет", "BusRdX / Flush в кэш"}}},
    };
    for (const OwnerCase& c : cases) {
        const DiagramArrows& arrows = ArrowsOf(c.Protocol);
        const std::string name =
            std::string(ProtocolName(c.Protocol)) + " " + Name(c.From) + " -> " + Name(c.To);
        const std::uint8_t a = FindArrow(arrows, c.From, c.To, ArrowKind::Other);
        ASSERT_NE(a, 0) << name;
        const DiagramArrow& arrow = arrows.Arrows[a];
        ASSERT_EQ(arrow.LabelCount, c.Labels.size()) << name;
        for (std::size_t l = 0; l < c.Labels.size(); ++l) {
            EXPECT_EQ(arrow.Labels[l].Bus, c.Labels[l].Bus) << name;
            EXPECT_EQ(arrow.Labels[l].Words, c.Labels[l].Words) << name;
        }
    }
}

} // namespace
