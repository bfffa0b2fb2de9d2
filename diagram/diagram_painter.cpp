// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "diagram_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Paints a laid-out state diagram in layers, later ones covering earlier ones: thin ways, a step's
// bold ways, states, labels, markers, then the legend. The whole picture, a step laid over a kept
// unlit picture, and a step by itself are built from the same helpers. The layout says where
// things stand, the StepLight says which arrows each processor took, and LitBy turns the two into
// takers per arrow and per join. Helpers may leave their pen, brush and font on the painter, so
// whatever draws next has to set its own.
const QColor Ink(0x1f, 0x24, 0x30);
const QColor Faint(0x5a, 0x60, 0x6b);
const QColor StateFill(0xf1, 0xf4, 0xf9);
constexpr double ThinWidth = 1.2;
constexpr double LitWidth = 3.6;
constexpr double HeadLength = 9;

// Qt counts a dash pattern in pen widths, so the lengths are divided by the width: at 3.6 the
// pattern is about 1.67 and 1.11, which come out as 6 and 4 units again. The flat cap keeps a dash
// from growing into its gap.
QPen ArrowPen(const QColor& colour, double width, ArrowKind kind) {
    QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    if (kind == ArrowKind::Other) {
        // Dashes as long on a bold line as on a thin one.
        pen.setDashPattern({6 / width, 4 / width});
    }
    return pen;
}

void PaintHead(QPainter& painter, QPointF tip, QPointF heading, const QColor& colour, double size) {
    const QPointF back = tip - heading * size;
    const QPointF side(-heading.y() * size * 0.45, heading.x() * size * 0.45);
    QPainterPath head(tip);
    head.lineTo(back + side);
    head.lineTo(back - side);
    head.closeSubpath();
    painter.fillPath(head, colour);
}

// The processors that took an arrow (or any arrow of a join), lowest first.
struct Takers {
    // The first Count entries are valid, in the order added and without repeats; the rest stay 0.
    std::array<std::uint8_t, ProcessorCount> Of{};
    std::uint8_t Count = 0;

    // Adding a processor twice has no effect, which LitBy needs: two arrows that meet in one join
    // may both name the same processor, and it must get one badge there.
    void Add(std::uint8_t processor) {
        for (std::uint8_t i = 0; i < Count; ++i) {
            if (Of[i] == processor) {
                return;
            }
        }
        if (Count < ProcessorCount) {
            Of[Count++] = processor;
        }
    }
};

struct Lit {
    std::vector<Takers> Arrows; // by arrow number
    std::vector<Takers> Joins;  // by join index
};

// Works from the layout's arrows, so an arrow the view leaves out lights nothing. Processors run
// in the outer loop, which gives each list its lowest number first; that order decides a label's
// border colour and the order of its badges. A null light gives lists of the same sizes with no
// takers, so callers can index them without a check.
Lit LitBy(const DiagramLayout& layout, const StepLight* light) {
    Lit lit{std::vector<Takers>(layout.Arrows.size()), std::vector<Takers>(layout.Joins.size())};
    for (std::uint8_t p = 1; light != nullptr && p <= ProcessorCount; ++p) {
        for (const ArrowPlace& place : layout.Arrows) {
            if (place.Arrow != 0 && (light->Taken[p - 1] & ArrowBit(place.Arrow)) != 0) {
                lit.Arrows[place.Arrow].Add(p);
                // A shared label is lit by either of the two misses.
                if (place.SharesWith != 0) {
                    lit.Arrows[place.SharesWith].Add(p);
                }
                if (place.Join != 0) {
                    // Join is 1 + the index, 0 meaning none, hence the subtraction.
                    lit.Joins[place.Join - 1].Add(p);
                }
            }
        }
    }
    return lit;
}

// Leaves a white pen, the processor's brush and the marker font on the painter.
void PaintBadge(QPainter& painter, const QRectF& box, std::uint8_t processor, const QFont& font) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(ProcessorColour(processor));
    painter.drawRoundedRect(box, 3, 3);
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("P%1").arg(processor));
}

// Every state, or those of `only` where it is given.
void PaintStates(QPainter& painter, const DiagramLayout& layout,
                 const std::vector<std::uint8_t>* only = nullptr) {
    for (const StatePlace& state : layout.States) {
        // A linear search is enough here, as the list holds a few distinct states.
        if (only != nullptr && std::find(only->begin(), only->end(), state.State) == only->end()) {
            continue;
        }
        painter.setPen(QPen(Ink, 1.6));
        painter.setBrush(StateFill);
        // The caption of «нет строки» is words, so it takes the label font and a rounded box,
        // where a letter takes the state font and a circle.
        if (state.State == csEmpty) {
            painter.drawRoundedRect(state.Box, 8, 8);
            painter.setFont(layout.LabelFont);
        } else {
            painter.drawEllipse(state.Box);
            painter.setFont(layout.StateFont);
        }
        painter.setPen(Ink);
        painter.drawText(state.Box, Qt::AlignCenter, StateCaption(state.State));
    }
}

// The labels of its arrow by which the takers took it: bit l for label l.
std::uint8_t TakenLabels(const DiagramArrow& arrow, const Takers& takers, const StepLight* light) {
    // With takers for labels 0 and 2, the result is 1 | 4 = 5. No takers gives 0 without entering
    // the loop, and that is also what keeps a null light from being read.
    std::uint8_t taken = 0;
    for (std::uint8_t l = 0; l < arrow.LabelCount && takers.Count != 0; ++l) {
        // A clear lights each label of an arrow it took, without asking which rule applied: three
        // labels give 1 | 2 | 4 = 7.
        bool byRule = light->Step.Operation == opClear;
        for (std::uint8_t t = 0; t < takers.Count && !byRule; ++t) {
            byRule = TakenLabel(*light, takers.Of[t]) == arrow.Labels[l];
        }
        taken = static_cast<std::uint8_t>(taken | (byRule ? 1U << l : 0U));
    }
    return taken;
}

// The white box hides the ways beneath it and, when a lit label is painted over an unlit one, the
// plain text already there. With several takers the border has the first one's colour, and the
// badges name the others.
void PaintLabel(QPainter& painter, const DiagramLayout& layout, const LabelPlace& label,
                const Takers& takers, std::uint8_t taken) {
    if (label.Rows.empty()) {
        return;
    }
    const bool lit = takers.Count != 0;
    painter.setPen(lit ? QPen(ProcessorColour(takers.Of[0]), 1.6) : Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(label.Box, 3, 3);
    QFont bold = layout.LabelFont;
    bold.setBold(true);
    // Rows are spaced by the bold font's metrics whether or not they hold bold text, so a row
    // keeps its height and baseline when a step lights it.
    const QFontMetricsF strong(bold);
    const QFontMetricsF plain(layout.LabelFont);
    double y = label.Box.top() + 3;
    for (const LabelRow& row : label.Rows) {
        double x = label.Box.left() + 3;
        for (const LabelPiece& piece : row) {
            // A separator has no label bits, so it stays plain even when `taken` is 0xFF.
            const bool stressed = (piece.Labels & taken) != 0;
            painter.setFont(stressed ? bold : layout.LabelFont);
            painter.setPen(stressed ? Ink : Faint);
            // drawText at a point takes the baseline, so the ascent is added to the row's top.
            painter.drawText(QPointF(x, y + strong.ascent()), piece.Text);
            // Each piece advances by the font it was drawn in; measuring bold text as plain would
            // let the next piece run into it.
            x += (stressed ? strong : plain).horizontalAdvance(piece.Text);
        }
        y += strong.lineSpacing();
    }
    // The tag box is cut into MostTakers equal slots, whoever took the arrow: a box 60 wide for
    // three takers has slots of 20 and badges of 18, with 2 left as a gap. MostTakers must not be
    // 0. Takers beyond it get no badge, as the layout kept no room for them.
    const double step = label.TagBox.width() / label.MostTakers;
    for (std::uint8_t t = 0; t < takers.Count && t < label.MostTakers; ++t) {
        const QRectF badge(label.TagBox.left() + t * step, label.TagBox.top(), step - 2,
                           std::min(label.TagBox.height(), strong.height() + 2));
        PaintBadge(painter, badge, takers.Of[t], layout.MarkerFont);
    }
}

// The kinds of arrow the view draws, then the lit one, from the top.
void PaintLegend(QPainter& painter, const DiagramLayout& layout) {
    const QRectF box = layout.Legend;
    // The box is cut in thirds even when the view has two entries, which then fill the upper two.
    // In a box 60 high the rows are 20 high and centred at 10, 30 and 50.
    const double row = box.height() / 3;
    struct Entry {
        QString Text;
        ArrowKind Kind;
        bool Lit;
    };
    std::vector<Entry> entries;
    if (Shows(layout.View, ArrowKind::Own)) {
        entries.push_back({QStringLiteral("своя операция процессора"), ArrowKind::Own, false});
    }
    if (Shows(layout.View, ArrowKind::Other)) {
        entries.push_back({QStringLiteral("шаг другого процессора"), ArrowKind::Other, false});
    }
    // The lit sample is dashed when the view shows the others' arrows alone, so that it looks like
    // the bold arrows that can appear there.
    entries.push_back({QStringLiteral("стрелка показанного шага"),
                       layout.View == ArrowView::Others ? ArrowKind::Other : ArrowKind::Own, true});
    QFont bold = layout.LabelFont;
    bold.setBold(true);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const double y = box.top() + row * (static_cast<double>(i) + 0.5);
        const QColor colour = entry.Lit ? ProcessorColour(1) : Ink;
        painter.setPen(ArrowPen(colour, entry.Lit ? LitWidth : ThinWidth, entry.Kind));
        // The line ends 6 short of the head's point, inside the head, so that the blunt end of a
        // bold line doesn't show beside the tip.
        painter.drawLine(QPointF(box.left() + 4, y), QPointF(box.left() + 34, y));
        PaintHead(painter, QPointF(box.left() + 40, y), {1, 0}, colour,
                  entry.Lit ? HeadLength * 1.4 : HeadLength);
        painter.setPen(Ink);
        painter.setFont(entry.Lit ? bold : layout.LabelFont);
        painter.drawText(QRectF(box.left() + 48, y - row / 2, box.width() - 48, row),
                         Qt::AlignLeft | Qt::AlignVCenter, entry.Text);
    }
}

// An arrow's whole way: into the fork, its own, and on from its join.
void PaintWay(QPainter& painter, const DiagramLayout& layout, const ArrowPlace& place) {
    if (!place.Lead.isEmpty()) {
        painter.drawPath(place.Lead);
    }
    painter.drawPath(place.Body);
    if (place.Join != 0) {
        painter.drawPath(layout.Joins[place.Join - 1].Trunk);
    }
}

void PaintThin(QPainter& painter, const DiagramLayout& layout, const DiagramArrows& arrows) {
    // drawPath would fill the curves with whatever brush was left on the painter.
    painter.setBrush(Qt::NoBrush);
    for (const ArrowPlace& place : layout.Arrows) {
        if (place.Arrow == 0) {
            continue;
        }
        painter.setPen(ArrowPen(Faint, ThinWidth, arrows.Arrows[place.Arrow].Kind));
        if (!place.Lead.isEmpty()) {
            painter.drawPath(place.Lead);
        }
        // A miss that shares its body adds just its lead here. Drawing the same curve twice would
        // darken its smoothed edges.
        if (place.SharesWith == 0) {
            painter.drawPath(place.Body);
            if (place.Join == 0) {
                PaintHead(painter, place.Tip, place.Heading, Faint, HeadLength);
            }
        }
    }
    // Trunks and their heads are drawn once per join, not once per arrow, so the arrows that meet
    // there end without a head of their own.
    for (const JoinPlace& join : layout.Joins) {
        painter.setPen(ArrowPen(Faint, ThinWidth, join.Kind));
        painter.drawPath(join.Trunk);
        PaintHead(painter, join.Tip, join.Heading, Faint, HeadLength);
    }
    // The dots at joins and the fork are filled without an outline, and come last to cover the
    // ends of the ways that meet there.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Faint);
    for (const JoinPlace& join : layout.Joins) {
        painter.drawEllipse(join.Point, 2.5, 2.5);
    }
    if (layout.Forked) {
        painter.drawEllipse(layout.Fork, 2.5, 2.5);
    }
}

// The lit arrows over the others, side by side where several caches took one.
void PaintLit(QPainter& painter, const DiagramLayout& layout, const DiagramArrows& arrows,
              const StepLight& light) {
    painter.setBrush(Qt::NoBrush);
    for (const ArrowPlace& place : layout.Arrows) {
        if (place.Arrow == 0) {
            continue;
        }
        // Takers are gathered from this arrow's own bit rather than from LitBy, which also counts
        // a sharing miss for the arrow that holds the label; with that count the wrong lead would
        // turn bold.
        Takers took;
        for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
            if ((light.Taken[p - 1] & ArrowBit(place.Arrow)) != 0) {
                took.Add(p);
            }
        }
        const QPointF start = place.Body.pointAtPercent(0);
        const QPointF end = place.Body.pointAtPercent(1);
        // The straight line from the body's start to its end, turned by a right angle, is the
        // direction in which parallel copies move apart.
        const QPointF across(-(end - start).y(), (end - start).x());
        const double length = std::hypot(across.x(), across.y());
        // A body that ends where it starts has no such direction; the zero vector avoids a
        // division by zero and leaves the copies unshifted.
        const QPointF normal = length > 0 ? across / length : QPointF(0, 0);
        const bool joined = place.Join != 0;
        for (std::uint8_t t = 0; t < took.Count; ++t) {
            const QColor colour = ProcessorColour(took.Of[t]);
            painter.save();
            // Copies are centred on the thin way, 4.6 apart, which is the bold width and a gap of
            // 1: two takers shift by -2.3 and 2.3, three by -4.6, 0 and 4.6. The shift moves lead,
            // body, trunk and head together, and restore undoes it before the next taker.
            painter.translate(normal * ((t - (took.Count - 1) / 2.0) * (LitWidth + 1)));
            painter.setPen(ArrowPen(colour, LitWidth, arrows.Arrows[place.Arrow].Kind));
            PaintWay(painter, layout, place);
            const QPointF tip = joined ? layout.Joins[place.Join - 1].Tip : place.Tip;
            const QPointF heading = joined ? layout.Joins[place.Join - 1].Heading : place.Heading;
            PaintHead(painter, tip, heading, colour, HeadLength * 1.4);
            painter.restore();
        }
    }
}

// Every cache's marker, or with `takersOnly` those of the caches that took an arrow.
void PaintMarkers(QPainter& painter, const DiagramLayout& layout, const StepLight& light,
                  bool takersOnly = false) {
    // A step without a block has no state per cache to show, so one marker is painted, for the
    // step's processor, whatever `takersOnly` says.
    if (!HasBlock(light.Step)) {
        // A clear leaves its cache with no line of any block.
        const std::uint8_t p = ValidProcessor(light.Step.Processor);
        if (const StatePlace* state = FindState(layout, csEmpty)) {
            PaintBadge(painter, state->Markers[p - 1], p, layout.MarkerFont);
        }
        return;
    }
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        if (takersOnly && light.Taken[p - 1] == 0) {
            continue;
        }
        if (const StatePlace* state = FindState(layout, light.Outcome.After[p - 1])) {
            // Each processor has its own slot in a state, so caches that hold the block in the
            // same state don't cover each other's markers.
            PaintBadge(painter, state->Markers[p - 1], p, layout.MarkerFont);
        }
    }
}

// Every label, or with `only` not empty those it meets and the lit ones;
// with `litAlone`, the lit ones alone.
void PaintLabels(QPainter& painter, const DiagramLayout& layout, const StepLight* light,
                 const QRectF& only, bool litAlone = false) {
    const DiagramArrows& arrows = ArrowsOf(layout.Protocol);
    const Lit lit = LitBy(layout, light);
    // A null `only` means no limit, so callers pass {} to get the labels in full. `litAlone` is
    // tested first and makes `only` irrelevant.
    const auto wanted = [&](const LabelPlace& label, const Takers& took) {
        if (litAlone) {
            return took.Count != 0;
        }
        return only.isNull() || took.Count != 0 || only.intersects(label.Box.united(label.TagBox));
    };
    for (const ArrowPlace& place : layout.Arrows) {
        if (place.Arrow != 0 && place.SharesWith == 0 &&
            wanted(place.Label, lit.Arrows[place.Arrow])) {
            const Takers& took = lit.Arrows[place.Arrow];
            PaintLabel(painter, layout, place.Label, took,
                       TakenLabels(arrows.Arrows[place.Arrow], took, light));
        }
    }
    for (std::size_t j = 0; j < layout.Joins.size(); ++j) {
        if (wanted(layout.Joins[j].Label, lit.Joins[j])) {
            // A join's words stand for the arrows that meet in it, so one taker stresses the whole
            // label; which rule it was shows on the arrow's own label.
            PaintLabel(painter, layout, layout.Joins[j].Label, lit.Joins[j],
                       lit.Joins[j].Count != 0 ? 0xFF : 0);
        }
    }
}

// Where the lit ways run, bold.
QRectF LitBounds(const DiagramLayout& layout, const StepLight& light) {
    QRectF bounds;
    for (const ArrowPlace& place : layout.Arrows) {
        bool taken = false;
        for (std::uint8_t p = 0; p < ProcessorCount; ++p) {
            taken = taken || (light.Taken[p] & ArrowBit(place.Arrow)) != 0;
        }
        if (place.Arrow == 0 || !taken) {
            continue;
        }
        bounds = bounds.united(place.Body.controlPointRect()).united(place.Lead.controlPointRect());
        if (place.Join != 0) {
            bounds = bounds.united(layout.Joins[place.Join - 1].Trunk.controlPointRect());
        }
    }
    // The margin is 7.2 on each side, against 1.8 for half a bold line and 5.67 for half a lit
    // head's base. It also keeps the result from being null when no arrow is lit, which
    // PaintLabels would take as a wish for every label.
    return bounds.adjusted(-2 * LitWidth, -2 * LitWidth, 2 * LitWidth, 2 * LitWidth);
}

} // namespace

QColor ProcessorColour(std::uint8_t processor) {
    static const QColor colours[] = {QColor(0x00, 0x72, 0xb2), QColor(0xd5, 0x5e, 0x00),
                                     QColor(0x00, 0x9e, 0x73), QColor(0xcc, 0x79, 0xa7)};
    // The table holds four colours, so it has to grow before ProcessorCount does.
    return colours[(ValidProcessor(processor) - 1) % ProcessorCount];
}

// The order matters: states and labels have opaque fills that hide the ways under them, and
// markers would vanish if painted before the states. The white ground is laid here and not by the
// functions that paint a step over something or alone.
void PaintDiagram(QPainter& painter, const DiagramLayout& layout, const StepLight* light) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), layout.Size), Qt::white);
    const DiagramArrows& arrows = ArrowsOf(layout.Protocol);
    PaintThin(painter, layout, arrows);
    if (light != nullptr) {
        PaintLit(painter, layout, arrows, *light);
    }
    PaintStates(painter, layout);
    PaintLabels(painter, layout, light, {});
    if (light != nullptr) {
        PaintMarkers(painter, layout, *light);
    }
    PaintLegend(painter, layout);
    painter.restore();
}

// A null light leaves out bold ways and markers, and keeps the labels plain.
void PaintUnlit(QPainter& painter, const DiagramLayout& layout) {
    PaintDiagram(painter, layout, nullptr);
}

// Needs the unlit diagram already on the surface, from the same layout and under the same
// transform: it paints no ground, thin ways or legend.
void PaintLitOver(QPainter& painter, const DiagramLayout& layout, const StepLight& light) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const DiagramArrows& arrows = ArrowsOf(layout.Protocol);
    PaintLit(painter, layout, arrows, light);
    // What the bold ways crossed goes back over them, as in one painting.
    const QRectF crossed = LitBounds(layout, light);
    PaintStates(painter, layout);
    PaintLabels(painter, layout, &light, crossed);
    PaintMarkers(painter, layout, light);
    painter.restore();
}

namespace {

// The states the step's arrows leave and enter, and those where the marker of
// a cache that took one stands once the step is shown.
std::vector<std::uint8_t> StepStates(const DiagramLayout& layout, const StepLight& light) {
    std::vector<std::uint8_t> states;
    const auto add = [&](std::uint8_t state) {
        if (std::find(states.begin(), states.end(), state) == states.end()) {
            states.push_back(state);
        }
    };
    const DiagramArrows& arrows = ArrowsOf(layout.Protocol);
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        for (const ArrowPlace& place : layout.Arrows) {
            if (place.Arrow != 0 && (light.Taken[p - 1] & ArrowBit(place.Arrow)) != 0) {
                add(arrows.Arrows[place.Arrow].From);
                add(arrows.Arrows[place.Arrow].To);
                add(HasBlock(light.Step) ? light.Outcome.After[p - 1] : csEmpty);
            }
        }
    }
    if (!HasBlock(light.Step)) {
        // PaintMarkers puts a clear's marker on «нет строки» even if no arrow was taken, so that
        // state must be there to carry it.
        add(csEmpty);
    }
    return states;
}

} // namespace

// Paints no ground, so the caller must clear the surface. The states come from StepStates, as in
// StepBounds, so what is painted and what is measured agree.
void PaintStepAlone(QPainter& painter, const DiagramLayout& layout, const StepLight& light) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintLit(painter, layout, ArrowsOf(layout.Protocol), light);
    const std::vector<std::uint8_t> states = StepStates(layout, light);
    PaintStates(painter, layout, &states);
    PaintLabels(painter, layout, &light, {}, true);
    PaintMarkers(painter, layout, light, true);
    painter.restore();
}

QRectF StepBounds(const DiagramLayout& layout, const StepLight& light) {
    QRectF bounds = LitBounds(layout, light);
    for (const std::uint8_t state : StepStates(layout, light)) {
        if (const StatePlace* at = FindState(layout, state)) {
            bounds = bounds.united(at->Box);
            for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
                // The same choice as PaintMarkers makes with `takersOnly`; if one changes, the
                // other must too, or a marker may fall outside the bounds.
                const bool marked =
                    HasBlock(light.Step)
                        ? light.Taken[p - 1] != 0 && light.Outcome.After[p - 1] == state
                        : p == ValidProcessor(light.Step.Processor);
                if (marked) {
                    bounds = bounds.united(at->Markers[p - 1]);
                }
            }
        }
    }
    const Lit lit = LitBy(layout, &light);
    for (const ArrowPlace& place : layout.Arrows) {
        if (place.Arrow == 0 || lit.Arrows[place.Arrow].Count == 0) {
            continue;
        }
        // A sharing miss has its label on the arrow it shares with, and that label is the one
        // painted lit.
        const LabelPlace& label =
            place.SharesWith != 0 ? layout.Arrows[place.SharesWith].Label : place.Label;
        if (!label.Rows.empty()) {
            bounds = bounds.united(label.Box.united(label.TagBox));
        }
        if (place.Join != 0) {
            const LabelPlace& joined = layout.Joins[place.Join - 1].Label;
            bounds = bounds.united(joined.Box.united(joined.TagBox));
        }
    }
    constexpr double Room = 10;
    // The room is cut at the picture's edge: a box starting at x = 4 would reach -6 and is held at
    // 0.
    return bounds.adjusted(-Room, -Room, Room, Room)
        .intersected(QRectF(QPointF(0, 0), layout.Size));
}
