// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The state diagram's arrows, derived from the protocol's rows
// (protocol_rows.h), so that the picture is drawn from the very rules that
// run. Its states are the protocol's own and «нет строки» (csEmpty), the line
// absent. Every row gives the requester's arrow, row.Own -> row.End: a hit is
// a loop, a miss leaves from «нет строки» or from I (row.Own is csInvalid for
// both), a removal ends at «нет строки». It gives too the arrow of each copy
// another cache may hold beside it, s -> row.OtherEnd[s], where the step
// changes that copy, and a loop where an Owned copy stays as it is but sends
// the block to the reader's cache: the owner answers too. Arrows with the same ends and kind are
// one arrow with every label its rows give it. Plain data, made at compile time.
#pragma once

#include "cache_table.h"
#include "protocol.h"
#include "protocol_rows.h"

#include <array>
#include <cstdint>
#include <string_view>

// The requester's own read, write or removal; or what another processor's
// step does to this cache's copy.
enum class ArrowKind : std::uint8_t { Own, Other };

// What happens, in Russian, and what goes on the bus in the textbook's
// notation (the processor's request / the bus transaction); Bus may be empty.
struct ArrowLabel {
    std::string_view Words;
    std::string_view Bus;
};

constexpr bool operator==(const ArrowLabel& a, const ArrowLabel& b) {
    return a.Words == b.Words && a.Bus == b.Bus;
}

inline constexpr std::uint8_t MostLabels = 4;

struct DiagramArrow {
    std::uint8_t From; // a state code; csEmpty for «нет строки»
    std::uint8_t To;
    ArrowKind Kind;
    std::uint8_t LabelCount;
    std::array<ArrowLabel, MostLabels> Labels;
};

// A set of arrows can have at most 64 (a mask of 64 bits names a set).
inline constexpr std::uint8_t MostArrows = 63;

// Arrow 1..Count; entry 0 is an always-empty guard, so that arrow 0, "not
// found", names nothing.
struct DiagramArrows {
    std::uint8_t Protocol;
    std::uint8_t Count;
    std::uint8_t Overflow; // arrows or labels that found no room; 0 for every protocol
    std::array<DiagramArrow, MostArrows + 1> Arrows;
};

// The requester's label for the row.
constexpr ArrowLabel OwnLabel(const ProtocolRow& row) {
    switch (row.Event) {
    case RowEvent::Read:
        if (row.Found == Others::NotAsked) {
            return {"чтение", "PrRd"};
        }
        return {row.Found == Others::NoCopy ? "чтение, копий нет" : "чтение, есть копии",
                "PrRd / BusRd"};
    case RowEvent::Write:
        if (row.Updates != Update::None) {
            return {"запись", row.Traffic == Bus::None ? "PrWr / BusUpd" : "PrWr / BusRd, BusUpd"};
        }
        if (row.Traffic == Bus::None) {
            return {"запись", "PrWr"};
        }
        return {"запись", row.Traffic == Bus::Upgrade ? "PrWr / BusUpgr" : "PrWr / BusRdX"};
    case RowEvent::Evict:
        if (row.Own == csEmpty) {
            return {"удаление, строки нет", ""};
        }
        return {"удаление", row.Traffic == Bus::WriteBack ? "запись в ОП" : ""};
    }
    return {};
}

// The label of a copy in `state` in another cache, which the row changes.
// The owner (M or O) answers a miss: it writes the block back to memory
// first, or sends it to the requester's cache.
constexpr ArrowLabel OtherLabel(const ProtocolRow& row, std::uint8_t state) {
    const bool owner = state == csModified || state == csOwned;
    const bool flushes = owner && row.Traffic == Bus::FlushThenRead;
    const bool sends = owner && row.Traffic == Bus::CacheToCache;
    switch (row.Event) {
    case RowEvent::Read:
        return {"другой читает", flushes ? "BusRd / Flush в ОП"
                                 : sends ? "BusRd / Flush в кэш"
                                         : "BusRd"};
    case RowEvent::Write:
        if (row.Updates != Update::None) {
            return {"другой пишет", "BusUpd"};
        }
        return {"другой пишет", flushes                       ? "BusRdX / Flush в ОП"
                                : sends                       ? "BusRdX / Flush в кэш"
                                : row.Traffic == Bus::Upgrade ? "BusUpgr"
                                                              : "BusRdX"};
    case RowEvent::Evict:
        return {"другой удаляет", ""};
    }
    return {};
}

// Whether a copy in `state`, which the row leaves in its state, answers the
// step all the same: an Owned copy sends the block to the requester's cache.
constexpr bool Supplies(const ProtocolRow& row, std::uint8_t state) {
    return state == csOwned && row.Traffic == Bus::CacheToCache && row.OtherEnd[state] == state;
}

// Where the requester's line may stand before a step of the row: a miss
// finds none or an Invalid one.
constexpr bool OwnArrowLeaves(const ProtocolRow& row, std::uint8_t from) {
    if (row.Event != RowEvent::Evict && row.Own == csInvalid) {
        return from == csInvalid || from == csEmpty;
    }
    return from == row.Own;
}

constexpr std::uint8_t FindArrow(const DiagramArrows& arrows, std::uint8_t from, std::uint8_t to,
                                 ArrowKind kind) {
    for (std::uint8_t i = 1; i <= arrows.Count && i <= MostArrows; ++i) {
        const DiagramArrow& arrow = arrows.Arrows[i];
        if (arrow.From == from && arrow.To == to && arrow.Kind == kind) {
            return i;
        }
    }
    return 0;
}

// Whether the arrow carries the label.
constexpr bool HasLabel(const DiagramArrow& arrow, const ArrowLabel& label) {
    for (std::uint8_t i = 0; i < arrow.LabelCount && i < MostLabels; ++i) {
        if (arrow.Labels[i] == label) {
            return true;
        }
    }
    return false;
}

namespace diagram_arrows {

constexpr void Add(DiagramArrows& arrows, std::uint8_t from, std::uint8_t to, ArrowKind kind,
                   const ArrowLabel& label) {
    std::uint8_t at = FindArrow(arrows, from, to, kind);
    if (at == 0) {
        if (arrows.Count == MostArrows) {
            ++arrows.Overflow;
            return;
        }
        at = ++arrows.Count;
        arrows.Arrows[at] = {from, to, kind, 0, {}};
    }
    DiagramArrow& arrow = arrows.Arrows[at];
    if (HasLabel(arrow, label)) {
        return;
    }
    if (arrow.LabelCount == MostLabels) {
        ++arrows.Overflow;
        return;
    }
    arrow.Labels[arrow.LabelCount++] = label;
}

} // namespace diagram_arrows

// Every arrow of the protocol, in the order of its rows.
constexpr DiagramArrows MakeArrows(std::uint8_t protocol) {
    DiagramArrows arrows{ValidProtocol(protocol), 0, 0, {}};
    const std::span<const std::uint8_t> states = ProtocolStates(protocol);
    for (std::uint8_t i = 1; i <= ProtocolRowCount(protocol); ++i) {
        const ProtocolRow row = ProtocolRowAt(protocol, i);
        const bool miss = row.Event != RowEvent::Evict && row.Own == csInvalid;
        // Without Invalid, a miss finds no line at all.
        const bool invalid = HasState(states, csInvalid);
        for (const std::uint8_t from :
             {miss && !invalid ? csEmpty : row.Own, miss ? csEmpty : row.Own}) {
            diagram_arrows::Add(arrows, from, row.End, ArrowKind::Own, OwnLabel(row));
        }
        for (const std::uint8_t state : states) {
            const std::uint8_t end = row.OtherEnd[state];
            if (end != csEmpty && (end != state || Supplies(row, state))) {
                diagram_arrows::Add(arrows, state, end, ArrowKind::Other, OtherLabel(row, state));
            }
        }
    }
    return arrows;
}

// Every registered protocol's arrows (protocol.h), by its number less one.
inline constexpr std::array<DiagramArrows, ProtocolCount> ProtocolArrows = [] {
    std::array<DiagramArrows, ProtocolCount> all{};
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        all[protocol - 1] = MakeArrows(protocol);
    }
    return all;
}();

constexpr bool EveryArrowHasItsRoom() {
    for (const DiagramArrows& arrows : ProtocolArrows) {
        if (arrows.Overflow != 0) {
            return false;
        }
    }
    return true;
}
static_assert(EveryArrowHasItsRoom(), "every arrow and label of every protocol has its room");

constexpr const DiagramArrows& ArrowsOf(std::uint8_t protocol) {
    return ProtocolArrows[ValidProtocol(protocol) - 1];
}

// The requester's arrow for a step of the row from its line's state `from`
// (csEmpty for none); 0 when the row does not leave from there.
constexpr std::uint8_t OwnArrow(const DiagramArrows& arrows, const ProtocolRow& row,
                                std::uint8_t from) {
    return OwnArrowLeaves(row, from) ? FindArrow(arrows, from, row.End, ArrowKind::Own) : 0;
}

// Another cache's arrow for a step of the row from its copy's state: the
// owner's loop when it sends the block and stays; 0 when the step leaves that
// copy as it is and it does nothing.
constexpr std::uint8_t OtherArrow(const DiagramArrows& arrows, const ProtocolRow& row,
                                  std::uint8_t from) {
    const std::uint8_t end = from < StateCodeCount ? row.OtherEnd[from] : csEmpty;
    return end != csEmpty && (end != from || Supplies(row, from))
               ? FindArrow(arrows, from, end, ArrowKind::Other)
               : 0;
}

// The row (1..ProtocolRowCount) of the protocol that has the rule; 0 if none.
constexpr std::uint8_t RowOfRule(std::uint8_t protocol, std::uint8_t rule) {
    for (std::uint8_t i = 1; i <= ProtocolRowCount(protocol) && rule != 0; ++i) {
        if (ProtocolRowAt(protocol, i).Rule == rule) {
            return i;
        }
    }
    return 0;
}
