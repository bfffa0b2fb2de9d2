// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A protocol's rows as a reader sees them, for whoever draws or checks them
// (the state diagram): the protocol's states, then every row of its read and
// write table and of its eviction table, each with its rule id
// (protocol_rules.h), its event, the requester's state before and after, the
// bus transaction, and what becomes of a copy in each state that another
// cache may hold beside it. What the procedures run (their steps and
// sentences) stays in the tables. Everything here is constexpr, so a walk may
// run at compile time:
//
//   for (std::uint8_t i = 1; i <= ProtocolRowCount(protocolMoesi); ++i) {
//       const ProtocolRow row = ProtocolRowAt(protocolMoesi, i);
//       // the requester's arrow: row.Own -> row.End
//       for (const std::uint8_t s : ProtocolStates(protocolMoesi)) {
//           if (row.OtherEnd[s] != csEmpty) {
//               // another cache's arrow: s -> row.OtherEnd[s]
//           }
//       }
//   }
#pragma once

#include "cache_table.h"
#include "protocol.h"
#include "protocol_table.h"

#include <cstdint>
#include <span>

enum class RowEvent : std::uint8_t { Read, Write, Evict };

struct ProtocolRow {
    std::uint8_t Rule; // 0 for no row
    RowEvent Event;
    // The requester's line before the step. For a read or write a valid state
    // (a hit) or csInvalid, which stands for an Invalid line and for none (a
    // miss); for an eviction the removed line's state, csEmpty when the cache
    // holds no line of the block.
    std::uint8_t Own;
    // After the step: the state it read or wrote in; for an eviction csEmpty,
    // the line gone (or none there to remove).
    std::uint8_t End;
    Others Found;   // what the other caches held, where the row asks; NotAsked for the rest
    Remaining Left; // what an eviction leaves in the other caches, where its row asks
    Bus Traffic;
    Update Updates; // a write's word sent to the other copies, where the row sends it
    // For each state code s, the state in which a copy that another cache
    // holds in s ends the step; csEmpty where no other cache can hold a valid
    // copy in s beside this row's key (and for csEmpty and csInvalid, whose
    // lines no step changes). A copy the step leaves alone ends where it began.
    std::uint8_t OtherEnd[StateCodeCount];
};

// The protocol's line states, csInvalid last: M S I, M E S I, or M O E S I.
constexpr std::span<const std::uint8_t> ProtocolStates(std::uint8_t protocol) {
    return TableOf(protocol).States;
}

// Its rows: the read and write rows, then the eviction rows.
constexpr std::uint8_t ProtocolRowCount(std::uint8_t protocol) {
    const ProtocolTable& table = TableOf(protocol);
    return static_cast<std::uint8_t>(table.Access.size() + table.Eviction.size());
}

namespace protocol_rows {

// Whether another cache can hold a valid copy in `state` beside the key.
constexpr bool CanStandBeside(const ProtocolTable& table, const ProtocolRow& row,
                              std::uint8_t state) {
    if (!IsValid(state) || !HasState(table, state)) {
        return false;
    }
    const bool forwarder = HasState(table.Forwarders, state);
    const bool clean = state == table.CleanShared || forwarder;
    const bool owner = state == table.SharedOwner;
    const bool ownClean = row.Own == table.CleanShared || HasState(table.Forwarders, row.Own);
    if (row.Event == RowEvent::Evict) {
        if (row.Own == csInvalid || row.Own == csEmpty) {
            return true;
        }
        if (ownClean) {
            return clean || (owner && row.Left == Remaining::Owner);
        }
        return row.Own == table.SharedOwner && clean; // M and E stand alone
    }
    switch (row.Found) {
    case Others::NotAsked:
        // Beside a clean shared line, clean copies and an owner; beside the owner, clean copies.
        return (ownClean && (clean || owner)) || (row.Own == table.SharedOwner && clean);
    case Others::Clean:
        return (clean && !forwarder) || (state == csExclusive && !forwarder);
    case Others::Forwarded:
        return clean;
    case Others::Dirty:
        return state == csModified;
    case Others::Owned:
        return clean || owner;
    case Others::NoCopy:
        return false;
    }
    return false;
}

constexpr std::uint8_t CopyEnd(const ProtocolTable& table, Copies copies, std::uint8_t become,
                               std::uint8_t state) {
    switch (copies) {
    case Copies::Shared:
        return csShared;
    case Copies::Invalid:
        return csInvalid;
    case Copies::OwnerOwns:
        return state == csModified ? table.SharedOwner : state;
    case Copies::LoneExclusive:
        return state == table.CleanShared || HasState(table.Forwarders, state) ? csExclusive
                                                                               : state;
    case Copies::Become:
        return become;
    case Copies::SenderShares:
        return HasState(table.Forwarders, state) ? table.CleanShared : state;
    case Copies::Unchanged:
        return state;
    }
    return state;
}

constexpr void FillOtherEnds(const ProtocolTable& table, Copies copies, std::uint8_t become,
                             ProtocolRow& row) {
    for (std::uint8_t state = 0; state < StateCodeCount; ++state) {
        row.OtherEnd[state] =
            CanStandBeside(table, row, state) ? CopyEnd(table, copies, become, state) : csEmpty;
    }
}

} // namespace protocol_rows

// Row 1..ProtocolRowCount(protocol) of the protocol; a row with rule 0 for any other.
constexpr ProtocolRow ProtocolRowAt(std::uint8_t protocol, std::uint8_t index) {
    const ProtocolTable& table = TableOf(protocol);
    ProtocolRow row{};
    if (index >= 1 && index <= table.Access.size()) {
        const AccessRow& access = table.Access[index - 1];
        row.Rule = access.Rule;
        row.Event = access.Op == Operation::Read ? RowEvent::Read : RowEvent::Write;
        row.Own = access.Own;
        row.End = access.End;
        row.Found = access.Found;
        row.Traffic = access.Traffic;
        row.Updates = access.Updates;
        protocol_rows::FillOtherEnds(table, access.OtherCopies, access.OthersBecome, row);
    } else if (index > table.Access.size() && index <= ProtocolRowCount(protocol)) {
        const EvictionRow& eviction = table.Eviction[index - table.Access.size() - 1];
        row.Rule = eviction.Rule;
        row.Event = RowEvent::Evict;
        row.Own = eviction.Own;
        row.End = csEmpty;
        row.Left = eviction.Left;
        row.Traffic = eviction.Traffic;
        protocol_rows::FillOtherEnds(table, eviction.OtherCopies, csEmpty, row);
    }
    return row;
}
