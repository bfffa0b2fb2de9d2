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

DiagramPlan Moesi() {
    return {{780, 500},
            {8, 8, 240, 58},
            {{csModified, {300, 110}, -90, Qt::LeftEdge},
             {csOwned, {500, 110}, -90, Qt::RightEdge},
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
    const double count = static_cast<double>(states.size() + 1);
    for (std::size_t i = 0; i <= states.size(); ++i) {
        const std::uint8_t state = i < states.size() ? states[i] : csEmpty;
        const double angle =
            -std::numbers::pi / 2 + 2 * std::numbers::pi * static_cast<double>(i) / count;
        const QPointF at = centre + QPointF(std::cos(angle) * 250, std::sin(angle) * 190);
        plan.Spots.push_back({state, at, angle * 180 / std::numbers::pi, Qt::RightEdge});
    }
    return plan;
}

} // namespace

DiagramPlan PlanOf(std::span<const std::uint8_t> states) {
    if (SameStates(states, {csModified, csShared, csInvalid})) {
        return Msi();
    }
    if (SameStates(states, {csModified, csExclusive, csShared, csInvalid})) {
        return Mesi();
    }
    if (SameStates(states, {csModified, csOwned, csExclusive, csShared, csInvalid})) {
        return Moesi();
    }
    return Circle(states);
}
