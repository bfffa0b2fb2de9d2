// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "diagram_plans.h"

#include "cache_table.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool SameStates(std::span<const std::uint8_t> states, std::initializer_list<std::uint8_t> plan) {
    return states.size() == plan.size() &&
           std::all_of(plan.begin(), plan.end(), [&](std::uint8_t state) {
               return std::find(states.begin(), states.end(), state) != states.end();
           });
}

// The initialisers go by position: size, legend, spots, then fork, removal join and invalidation
// join. Those last three have one type, so swapping them still compiles and sends the arrows to
// the wrong meeting points. Here the fork is at x = 310, removals join right of it at 390,
// invalidations left of it at 230.
DiagramPlan Msi() {
    return {{660, 460},
            {8, 8, 240, 58},
            {{csModified, {300, 100}, -90, Qt::RightEdge},
             {csShared, {540, 240}, -30, Qt::BottomEdge},
             {csInvalid, {120, 410}, 180, Qt::TopEdge},
             {csEmpty, {480, 415}, -20, Qt::TopEdge}},
            QPointF(310, 370),
            QPointF(390, 355),
            QPointF(230, 355),
            {}};
}

DiagramPlan Mesi() {
    return {{740, 490},
            {8, 8, 240, 58},
            {{csModified, {370, 90}, -90, Qt::RightEdge},
             {csExclusive, {140, 260}, 180, Qt::TopEdge},
             {csShared, {600, 260}, -30, Qt::BottomEdge},
             {csInvalid, {140, 440}, 180, Qt::TopEdge},
             {csEmpty, {540, 445}, -20, Qt::TopEdge}},
            QPointF(370, 405),
            QPointF(450, 390),
            QPointF(290, 390),
            {}};
}

// The legend stands at the bottom here (538 + 58 = 596 of 600), and Spread tells from its top,
// past half the height, that it must move down with that edge.
DiagramPlan TallMsi() {
    return {{420, 600},
            {8, 538, 240, 58},
            {{csModified, {200, 100}, -90, Qt::RightEdge},
             {csShared, {340, 280}, -20, Qt::BottomEdge},
             {csInvalid, {70, 480}, 180, Qt::TopEdge},
             {csEmpty, {330, 500}, 90, Qt::TopEdge}},
            QPointF(200, 430),
            QPointF(260, 420),
            QPointF(140, 420),
            {}};
}

DiagramPlan TallMesi() {
    return {{440, 660},
            {8, 596, 240, 58},
            {{csModified, {220, 100}, -90, Qt::RightEdge},
             {csExclusive, {110, 270}, -100, Qt::LeftEdge},
             {csShared, {370, 270}, -20, Qt::BottomEdge},
             {csInvalid, {70, 540}, 180, Qt::TopEdge},
             {csEmpty, {350, 555}, 90, Qt::TopEdge}},
            QPointF(220, 480),
            QPointF(280, 470),
            QPointF(160, 470),
            {}};
}

// The one plan with bends. M to O runs left to right, so its offset of -20, being to the right of
// the way, bows it down; E to S, with 15, bows up.
DiagramPlan TallMoesi() {
    return {{460, 720},
            {8, 656, 240, 58},
            {{csModified, {150, 110}, -110, Qt::LeftEdge},
             {csOwned, {295, 110}, -70, Qt::BottomEdge},
             {csExclusive, {100, 300}, 135, Qt::LeftEdge},
             {csShared, {400, 300}, -50, Qt::BottomEdge},
             {csInvalid, {70, 600}, 180, Qt::TopEdge},
             {csEmpty, {370, 610}, 90, Qt::TopEdge}},
            QPointF(230, 530),
            QPointF(300, 520),
            QPointF(160, 520),
            {{csExclusive, csShared, 15}, {csModified, csOwned, -20}}};
}

DiagramPlan Moesi() {
    return {{780, 500},
            {8, 8, 240, 58},
            {{csModified, {300, 110}, -90, Qt::LeftEdge},
             {csOwned, {500, 110}, -90, Qt::LeftEdge},
             {csExclusive, {120, 250}, 180, Qt::TopEdge},
             {csShared, {660, 250}, 0, Qt::TopEdge},
             {csInvalid, {140, 450}, 180, Qt::TopEdge},
             {csEmpty, {600, 455}, 0, Qt::RightEdge}},
            QPointF(380, 390),
            QPointF(520, 390),
            QPointF(210, 380),
            {}};
}

// Any other set of states round a circle, «нет строки» at the bottom.
DiagramPlan Circle(std::span<const std::uint8_t> states) {
    DiagramPlan plan{{720, 520}, {8, 8, 240, 58}, {}, {}, {}, {}, {}};
    const QPointF centre(360, 270);
    // One place more than the states, for csEmpty, which also keeps the count above zero for an
    // empty set. Three states give four places 90 degrees apart, the first at the top, (360, 80).
    const double count = static_cast<double>(states.size() + 1);
    for (std::size_t i = 0; i <= states.size(); ++i) {
        const std::uint8_t state = i < states.size() ? states[i] : csEmpty;
        const double angle =
            -std::numbers::pi / 2 + 2 * std::numbers::pi * static_cast<double>(i) / count;
        const QPointF at = centre + QPointF(std::cos(angle) * 250, std::sin(angle) * 190);
        // The loop takes the place's own angle, in degrees, and so points away from the centre.
        plan.Spots.push_back({state, at, angle * 180 / std::numbers::pi, Qt::RightEdge});
    }
    return plan;
}

} // namespace

// The states come without csEmpty, since each plan adds it: passing it too would make the sizes
// differ, miss the plans and give it two places on the circle. The circle is the same in both
// shapes.
DiagramPlan PlanOf(std::span<const std::uint8_t> states, PlanShape shape) {
    const bool tall = shape == PlanShape::Tall;
    if (SameStates(states, {csModified, csShared, csInvalid})) {
        return tall ? TallMsi() : Msi();
    }
    if (SameStates(states, {csModified, csExclusive, csShared, csInvalid})) {
        return tall ? TallMesi() : Mesi();
    }
    if (SameStates(states, {csModified, csOwned, csExclusive, csShared, csInvalid})) {
        return tall ? TallMoesi() : Moesi();
    }
    return Circle(states);
}

DiagramPlan Spread(const DiagramPlan& plan, double factor) {
    DiagramPlan spread = plan;
    spread.Size = plan.Size * factor;
    // The legend keeps its corner: the bottom one moves with the edge.
    const bool below = plan.Legend.top() > plan.Size.height() / 2;
    // Keeps the legend's distance from the bottom edge. TallMesi by 1.5 grows from 660 to 990
    // high, so the top goes from 596 to 926, still 64 above the edge.
    spread.Legend.moveTop(below ? plan.Legend.top() + spread.Size.height() - plan.Size.height()
                                : plan.Legend.top());
    for (StateSpot& spot : spread.Spots) {
        spot.Centre *= factor;
    }
    // Pointers, so that the copy's own points are scaled. A circle plan has none of the three, and
    // an empty optional must not be dereferenced.
    for (std::optional<QPointF>* point :
         {&spread.Fork, &spread.RemovalJoin, &spread.InvalidationJoin}) {
        if (*point) {
            **point *= factor;
        }
    }
    // An offset is a length and grows with the plan; the loops' angles and the marker sides stay
    // as they are.
    for (WayBend& bend : spread.Bends) {
        bend.Offset *= factor;
    }
    return spread;
}
