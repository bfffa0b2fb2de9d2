// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules' names, read from the tables: the course's names of MSI, MESI and
// MOESI stay as teachers' templates wrote them, and every rule of every
// protocol is found by its name, with its operation.
#include "lesson.h"
#include "rule_names.h"

#include "protocol.h"
#include "protocol_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NamedRule {
    std::string_view Name;
    std::uint8_t Rule;
    std::uint8_t Operation;
};

// The names templates already use, and a few of the newer protocols'.
constexpr NamedRule CourseNames[] = {
    {"read-hit-m", ruleReadHitModified, opRead},
    {"read-hit-e", ruleReadHitExclusive, opRead},
    {"read-hit-s", ruleReadHitShared, opRead},
    {"read-hit-o", ruleReadHitOwned, opRead},
    {"read-miss-no-copy", ruleReadMissNoCopy, opRead},
    {"read-miss-no-copy-shared", ruleReadMissNoCopyShared, opRead},
    {"read-miss-clean-copy", ruleReadMissClean, opRead},
    {"read-miss-modified-copy", ruleReadMissDirty, opRead},
    {"read-miss-modified-owner", ruleReadMissModifiedOwner, opRead},
    {"read-miss-owned-owner", ruleReadMissOwnedOwner, opRead},
    {"write-hit-m", ruleWriteHitModified, opWrite},
    {"write-hit-e", ruleWriteHitExclusive, opWrite},
    {"write-hit-s", ruleWriteHitShared, opWrite},
    {"write-hit-o", ruleWriteHitOwned, opWrite},
    {"write-miss-no-copy", ruleWriteMissNoCopy, opWrite},
    {"write-miss-clean-copy", ruleWriteMissClean, opWrite},
    {"write-miss-modified-copy", ruleWriteMissDirty, opWrite},
    {"write-miss-modified-owner", ruleWriteMissModifiedOwner, opWrite},
    {"write-miss-owned-owner", ruleWriteMissOwnedOwner, opWrite},
    {"evict-not-held", ruleEvictNotHeld, opEvict},
    {"evict-m", ruleEvictModified, opEvict},
    {"evict-e", ruleEvictExclusive, opEvict},
    {"evict-s", ruleEvictShared, opEvict},
    {"evict-s-last-two", ruleEvictSharedLastTwo, opEvict},
    {"evict-s-stays", ruleEvictSharedStays, opEvict},
    {"evict-s-beside-owner", ruleEvictSharedBesideOwner, opEvict},
    {"evict-i", ruleEvictInvalid, opEvict},
    {"evict-o", ruleEvictOwned, opEvict},
    {"evict-o-last-shared", ruleEvictOwnedLastShared, opEvict},
    {"read-miss-forwarder", ruleReadMissForwarded, opRead},
    {"write-hit-sc-update", ruleWriteHitScBesideSc, opWrite},
    {"evict-sm", ruleEvictSm, opEvict},
    {"write-miss-modified-copy-sends", ruleWriteMissFromDirty, opWrite},
};

TEST(RuleNames, TheCoursesNamesFindTheirRules) {
    for (const NamedRule& named : CourseNames) {
        EXPECT_EQ(FindRuleNamed(named.Name), named.Rule) << named.Name;
        EXPECT_EQ(RuleName(named.Rule), named.Name) << int{named.Rule};
        EXPECT_EQ(RuleOperation(named.Rule), named.Operation) << named.Name;
    }
}

// Every rule a protocol's table has is named, the name finds it again, and
// its operation is that of its row: evictions for an eviction table's rows.
TEST(RuleNames, EveryRuleOfEveryProtocolGoesByItsName) {
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        const ProtocolTable& table = TableOf(protocol);
        for (const AccessRow& row : table.Access) {
            EXPECT_EQ(FindRuleNamed(RuleName(row.Rule)), row.Rule) << table.Name;
            EXPECT_EQ(RuleOperation(row.Rule), row.Op == Operation::Read ? opRead : opWrite)
                << row.Name;
            EXPECT_TRUE(ProtocolHasRule(protocol, row.Rule)) << row.Name;
        }
        for (const EvictionRow& row : table.Eviction) {
            EXPECT_EQ(FindRuleNamed(RuleName(row.Rule)), row.Rule) << table.Name;
            EXPECT_EQ(RuleOperation(row.Rule), opEvict) << row.Name;
            EXPECT_TRUE(ProtocolHasRule(protocol, row.Rule)) << row.Name;
        }
    }
    EXPECT_FALSE(ProtocolHasRule(protocolMsi, ruleReadHitExclusive));
    EXPECT_FALSE(ProtocolHasRule(protocolDragon, ruleEvictInvalid));
}

TEST(RuleNames, WhatNamesNoRuleFindsNone) {
    for (const std::string_view name :
         {std::string_view(), std::string_view("raed-hit-m"), std::string_view("READ-HIT-M"),
          std::string_view("read-hit-m "), std::string_view("read-hit")}) {
        EXPECT_EQ(FindRuleNamed(name), 0) << name;
    }
    for (const std::uint8_t rule : {std::uint8_t{0}, static_cast<std::uint8_t>(RuleCount + 1)}) {
        EXPECT_TRUE(RuleName(rule).empty()) << int{rule};
        EXPECT_EQ(RuleOperation(rule), 0) << int{rule};
    }
}

} // namespace
