// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rule_names.h"

#include "lesson.h"

#include "protocol.h"
#include "protocol_rules.h"

namespace {

struct RuleNameRow {
    std::uint8_t Rule;
    std::string_view Name;
    std::uint8_t Operation;
};

// Keyed by the rules' names in the model, never by their numbers.
constexpr RuleNameRow Names[] = {
    {ruleReadHitModified, "read-hit-m", opRead},
    {ruleReadHitExclusive, "read-hit-e", opRead},
    {ruleReadHitShared, "read-hit-s", opRead},
    {ruleReadHitOwned, "read-hit-o", opRead},
    {ruleReadMissNoCopy, "read-miss-no-copy", opRead},
    {ruleReadMissNoCopyShared, "read-miss-no-copy-shared", opRead},
    {ruleReadMissClean, "read-miss-clean-copy", opRead},
    {ruleReadMissDirty, "read-miss-modified-copy", opRead},
    {ruleReadMissModifiedOwner, "read-miss-modified-owner", opRead},
    {ruleReadMissOwnedOwner, "read-miss-owned-owner", opRead},
    {ruleWriteHitModified, "write-hit-m", opWrite},
    {ruleWriteHitExclusive, "write-hit-e", opWrite},
    {ruleWriteHitShared, "write-hit-s", opWrite},
    {ruleWriteHitOwned, "write-hit-o", opWrite},
    {ruleWriteMissNoCopy, "write-miss-no-copy", opWrite},
    {ruleWriteMissClean, "write-miss-clean-copy", opWrite},
    {ruleWriteMissDirty, "write-miss-modified-copy", opWrite},
    {ruleWriteMissModifiedOwner, "write-miss-modified-owner", opWrite},
    {ruleWriteMissOwnedOwner, "write-miss-owned-owner", opWrite},
    {ruleEvictNotHeld, "evict-not-held", opEvict},
    {ruleEvictModified, "evict-m", opEvict},
    {ruleEvictExclusive, "evict-e", opEvict},
    {ruleEvictShared, "evict-s", opEvict},
    {ruleEvictSharedLastTwo, "evict-s-last-two", opEvict},
    {ruleEvictSharedStays, "evict-s-stays", opEvict},
    {ruleEvictSharedBesideOwner, "evict-s-beside-owner", opEvict},
    {ruleEvictInvalid, "evict-i", opEvict},
    {ruleEvictOwned, "evict-o", opEvict},
    {ruleEvictOwnedLastShared, "evict-o-last-shared", opEvict},
};

const RuleNameRow* RowOf(std::uint8_t rule) {
    for (const RuleNameRow& row : Names) {
        if (row.Rule == rule) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

std::string_view RuleName(std::uint8_t rule) {
    const RuleNameRow* row = RowOf(rule);
    return row != nullptr ? row->Name : std::string_view();
}

std::uint8_t FindRuleNamed(std::string_view name) {
    for (const RuleNameRow& row : Names) {
        if (row.Name == name) {
            return row.Rule;
        }
    }
    return 0;
}

std::uint8_t RuleOperation(std::uint8_t rule) {
    const RuleNameRow* row = RowOf(rule);
    return row != nullptr ? row->Operation : 0;
}

bool ProtocolHasRule(std::uint8_t protocol, std::uint8_t rule) {
    const ProtocolTable& table = TableOf(protocol);
    for (const AccessRow& row : table.Access) {
        if (row.Rule == rule) {
            return true;
        }
    }
    for (const EvictionRow& row : table.Eviction) {
        if (row.Rule == rule) {
            return true;
        }
    }
    return false;
}
