// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a protocol's states stand in its diagram, and where its arrows meet:
// a plan for each set of states (M S I, M E S I, M O E S I) in each shape, the valid states
// above, I and «нет строки» below, so that the requester's misses rise, its
// removals and the invalidations fall, and the arrows between valid states
// keep to the top. A set with no plan of its own stands round a circle.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct StateSpot {
    std::uint8_t State; // csEmpty for «нет строки»
    QPointF Centre;
    double LoopDegrees; // where a hit's loop goes: 0 to the right, 90 down
    Qt::Edge MarkerSide;
};

// The ways between two places bent to one side from the start: the offset of
// their middle, to the left of the way from `From` to `To`.
struct WayBend {
    std::uint8_t From;
    std::uint8_t To;
    double Offset;
};

struct DiagramPlan {
    QSizeF Size;
    QRectF Legend;
    std::vector<StateSpot> Spots;
    std::optional<QPointF> Fork;             // where misses from I and «нет строки» meet
    std::optional<QPointF> RemovalJoin;      // where the requester's removals meet
    std::optional<QPointF> InvalidationJoin; // where another's invalidations meet
    std::vector<WayBend> Bends;
};

// Wide for a room beside a window or over it, tall for a narrow one (a
// 1024-pixel screen's room right of the main window): the same places, the
// valid states closer together and the rows further apart.
enum class PlanShape : std::uint8_t { Wide, Tall };

// The plan for the protocol's states (ProtocolStates), «нет строки» included.
DiagramPlan PlanOf(std::span<const std::uint8_t> states, PlanShape shape);

// The plan spread out by the factor from its top-left corner, the legend
// kept at its own size and corner: more room between the states for their
// labels.
DiagramPlan Spread(const DiagramPlan& plan, double factor);

// The places a plan names besides states, for its bends.
inline constexpr std::uint8_t ForkPlace = 0xFF;
inline constexpr std::uint8_t RemovalJoinPlace = 0xFE;
inline constexpr std::uint8_t InvalidationJoinPlace = 0xFD;
// The three together, for the ways that run side by side to them.
inline constexpr std::uint8_t HubPlace = 0xFC;
