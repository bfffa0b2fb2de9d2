// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The arrows between the same two places run in lanes a fixed gap apart, the
// group bent as a whole until no lane crosses a state it does not join.
// Labels are placed one by one, the largest first, each at the first spot
// on its own way that is free and nearer its way than any other, and beside
// its way only where none on it is.
#include "diagram_layout.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Radius = 20;
constexpr QSizeF NoneSize{86, 30};
constexpr double LaneGap = 24;
constexpr double Margin = 4;    // kept clear inside the picture's edge
constexpr double Padding = 3;   // between a label's text and its box
constexpr double Clearance = 2; // between two boxes that may not touch
constexpr double MarkerGap = 2;
constexpr qsizetype ShortRow = 16;   // a label this short stands on one row
constexpr double OtherLoopTurn = 80; // degrees

QPointF Unit(QPointF v) {
    const double length = std::hypot(v.x(), v.y());
    return length > 0 ? v / length : QPointF(1, 0);
}

QPointF Normal(QPointF v) {
    return {-v.y(), v.x()};
}

QPointF Direction(double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    return {std::cos(radians), std::sin(radians)};
}

// A cubic curve; a quadratic one is held as its cubic.
struct Curve {
    QPointF A, C1, C2, B;

    static Curve Quadratic(QPointF a, QPointF control, QPointF b) {
        return {a, a + (control - a) * 2.0 / 3.0, b + (control - b) * 2.0 / 3.0, b};
    }
    QPointF At(double t) const {
        const double u = 1 - t;
        return A * (u * u * u) + C1 * (3 * u * u * t) + C2 * (3 * u * t * t) + B * (t * t * t);
    }
    QPointF Tangent(double t) const {
        const double u = 1 - t;
        return (C1 - A) * (3 * u * u) + (C2 - C1) * (6 * u * t) + (B - C2) * (3 * t * t);
    }
    QPainterPath Path() const {
        QPainterPath path(A);
        path.cubicTo(C1, C2, B);
        return path;
    }
};

QPainterPath Line(QPointF from, QPointF to) {
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

// Where a ray from the state's centre toward a point leaves its shape.
QPointF Edge(const StatePlace& state, QPointF toward) {
    const QPointF centre = state.Box.center();
    const QPointF direction = Unit(toward - centre);
    if (state.State != csEmpty) {
        return centre + direction * Radius;
    }
    const double halfWidth = state.Box.width() / 2;
    const double halfHeight = state.Box.height() / 2;
    const double along = std::min(direction.x() != 0 ? halfWidth / std::abs(direction.x()) : 1e9,
                                  direction.y() != 0 ? halfHeight / std::abs(direction.y()) : 1e9);
    return centre + direction * along;
}

// The markers of four processors in two rows of two, beside the state.
std::array<QRectF, ProcessorCount> MarkerPlaces(const QRectF& box, Qt::Edge side, QSizeF size) {
    const QSizeF grid(2 * size.width() + MarkerGap, 2 * size.height() + MarkerGap);
    QPointF corner;
    switch (side) {
    case Qt::LeftEdge:
        corner = {box.left() - MarkerGap - grid.width(), box.center().y() - grid.height() / 2};
        break;
    case Qt::RightEdge:
        corner = {box.right() + MarkerGap, box.center().y() - grid.height() / 2};
        break;
    case Qt::TopEdge:
        corner = {box.center().x() - grid.width() / 2, box.top() - MarkerGap - grid.height()};
        break;
    case Qt::BottomEdge:
        corner = {box.center().x() - grid.width() / 2, box.bottom() + MarkerGap};
        break;
    }
    std::array<QRectF, ProcessorCount> places{};
    for (std::uint8_t i = 0; i < ProcessorCount; ++i) {
        places[i] = QRectF(corner + QPointF((i % 2) * (size.width() + MarkerGap),
                                            (i / 2) * (size.height() + MarkerGap)),
                           size);
    }
    return places;
}

// Points along a drawn way, for telling whether a label would cover it;
// Owner is its arrow's number, or 0x80 and up for a join's trunk.
struct Trace {
    std::uint8_t Owner;
    std::uint8_t Sibling; // the arrow that shares the way, else 0
    std::uint8_t Join;    // the owner of the join an arrow goes on through, else 0
    std::vector<QPointF> Points;
    QRectF Bounds; // round the points, so that a box far from them is passed at once

    // Whether the label of `owner` tells of this way: its arrow's, its
    // sibling's, or one that goes on through the join it names or it joins.
    bool Tells(std::uint8_t owner, std::uint8_t sibling, std::uint8_t join) const {
        return Owner == owner || (sibling != 0 && Owner == sibling) || Sibling == owner ||
               Join == owner || (join != 0 && Owner == join);
    }
};

constexpr std::uint8_t JoinOwner = 0x80;

Trace Sample(std::uint8_t owner, std::uint8_t sibling, std::uint8_t join,
             const QPainterPath& path) {
    Trace trace{owner, sibling, join, {}, {}};
    const double length = path.length();
    const int count = std::max(2, static_cast<int>(length / 3));
    for (int i = 0; i <= count; ++i) {
        trace.Points.push_back(path.pointAtPercent(path.percentAtLength(length * i / count)));
    }
    trace.Bounds = path.controlPointRect().adjusted(-1, -1, 1, 1);
    return trace;
}

// Where a label's box may stand: its centre, on its way or beside it.
struct Spot {
    QPointF Centre;
    bool Beside;
};

class LabelPlacer {
  public:
    // A label may not touch a state, a marker, the legend, another label or
    // the picture's edge: each counts Hard; each other arrow's way it would
    // cover counts one.
    static constexpr int Hard = 1000;

    LabelPlacer(const DiagramLayout& layout, std::vector<Trace> traces)
        : size(layout.Size), traces(std::move(traces)) {
        for (const StatePlace& state : layout.States) {
            taken.push_back(state.Box.adjusted(-Clearance, -Clearance, Clearance, Clearance));
            taken.insert(taken.end(), state.Markers.begin(), state.Markers.end());
        }
        taken.push_back(layout.Legend);
    }

    // A label is read as the arrow's whose way comes nearest its box, or
    // through it nearest its middle: one that would be read as another's
    // counts this much.
    static constexpr int Stray = 40;

    // How near a way comes to a box, then to its middle.
    struct Nearness {
        double Box = 1e9;
        double Middle = 1e9;

        void Take(const QRectF& box, QPointF p) {
            const double dx = std::max({box.left() - p.x(), 0.0, p.x() - box.right()});
            const double dy = std::max({box.top() - p.y(), 0.0, p.y() - box.bottom()});
            Box = std::min(Box, std::hypot(dx, dy));
            const QPointF middle = box.center();
            Middle = std::min(Middle, std::hypot(p.x() - middle.x(), p.y() - middle.y()));
        }
        // With a pixel or two to spare, as the ways are sampled 3 pixels apart.
        bool Before(const Nearness& other) const {
            return Box < other.Box - 1 || (Box <= other.Box + 1 && Middle < other.Middle - 2);
        }
    };

    int Collisions(const QRectF& box, std::uint8_t owner, std::uint8_t sibling,
                   std::uint8_t join) const {
        const QRectF inside(Margin, Margin, size.width() - 2 * Margin, size.height() - 2 * Margin);
        int collisions = inside.contains(box) ? 0 : Hard;
        const QRectF spaced = box.adjusted(-Clearance, -Clearance, Clearance, Clearance);
        for (const QRectF& other : taken) {
            collisions += spaced.intersects(other) ? Hard : 0;
        }
        Nearness own;
        Nearness other;
        for (const Trace& trace : traces) {
            const bool tells = trace.Tells(owner, sibling, join);
            Nearness& nearest = tells ? own : other;
            for (const QPointF& p : trace.Points) {
                nearest.Take(box, p);
            }
            if (tells || !spaced.intersects(trace.Bounds)) {
                continue;
            }
            const bool covered = std::any_of(trace.Points.begin(), trace.Points.end(),
                                             [&](const QPointF& p) { return spaced.contains(p); });
            collisions += covered ? 1 : 0;
        }
        return collisions + (own.Before(other) ? 0 : Stray);
    }

    // The spot with the fewest collisions, the first of them, taken. A spot
    // beside the way counts Aside more: a label on its own way is plainly its.
    static constexpr int Aside = 2;

    QRectF Best(const std::vector<Spot>& spots, QSizeF box, std::uint8_t owner,
                std::uint8_t sibling, std::uint8_t join, int& fewest) {
        QRectF best;
        int lowest = -1;
        fewest = 0;
        for (const Spot& spot : spots) {
            const QRectF candidate(spot.Centre - QPointF(box.width(), box.height()) / 2, box);
            const int collisions = Collisions(candidate, owner, sibling, join);
            const int score = collisions + (spot.Beside ? Aside : 0);
            if (lowest < 0 || score < lowest) {
                lowest = score;
                fewest = collisions;
                best = candidate;
            }
            if (score == 0) {
                break;
            }
        }
        taken.push_back(best);
        return best;
    }

  private:
    QSizeF size;
    std::vector<Trace> traces;
    std::vector<QRectF> taken;
};

// Spots on a way for a label of the size, in from its middle, and beside it,
// touching it or a little off it.
std::vector<Spot> AlongWay(const QPainterPath& way, QSizeF box) {
    std::vector<Spot> spots;
    std::vector<double> along{0.5};
    for (double off = 0.04; off <= 0.4; off += 0.04) {
        along.push_back(0.5 - off);
        along.push_back(0.5 + off);
    }
    for (const double t : along) {
        const double at = way.percentAtLength(way.length() * t);
        const QPointF point = way.pointAtPercent(at);
        spots.push_back({point, false});
        const QPointF normal = Unit(Normal(Direction(-way.angleAtPercent(at))));
        const double reach =
            std::abs(normal.x()) * box.width() / 2 + std::abs(normal.y()) * box.height() / 2 + 1;
        for (const double further : {0.0, 6.0}) {
            spots.push_back({point + normal * (reach + further), true});
            spots.push_back({point - normal * (reach + further), true});
        }
    }
    return spots;
}

// Spots beyond a loop's far end, turning round it; those far round count as
// beside it.
std::vector<Spot> BeyondLoop(const QPainterPath& loop, double degrees, QSizeF box) {
    std::vector<Spot> spots;
    for (const double at : {0.5, 0.35, 0.65, 0.2, 0.8}) {
        const QPointF apex = loop.pointAtPercent(at);
        for (const double turn :
             {0.0, -30.0, 30.0, -60.0, 60.0, -90.0, 90.0, -120.0, 120.0, -150.0, 150.0}) {
            const QPointF out = Direction(degrees + turn);
            const double reach =
                std::abs(out.x()) * box.width() / 2 + std::abs(out.y()) * box.height() / 2 + 2;
            for (const double further : {0.0, 6.0}) {
                spots.push_back({apex + out * (reach + further), std::abs(turn) > 30});
            }
        }
    }
    return spots;
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An arrow's labels as rows: each label's words, then their buses, the
// buses of labels with the same words on one row; a short label on one row.
// Without the words (for an arrow whose join says them), only the buses.
std::vector<LabelRow> LabelRows(const DiagramArrow& arrow, bool words) {
    std::vector<LabelRow> rows;
    std::uint8_t said = 0;
    for (std::uint8_t l = 0; l < arrow.LabelCount; ++l) {
        if ((said & (1U << l)) != 0) {
            continue;
        }
        LabelRow named{{FromUtf8(arrow.Labels[l].Words), 0}};
        LabelRow buses;
        for (std::uint8_t m = l; m < arrow.LabelCount; ++m) {
            if (arrow.Labels[m].Words != arrow.Labels[l].Words) {
                continue;
            }
            said = static_cast<std::uint8_t>(said | (1U << m));
            named[0].Labels = static_cast<std::uint8_t>(named[0].Labels | (1U << m));
            if (arrow.Labels[m].Bus.empty()) {
                continue;
            }
            if (!buses.empty()) {
                buses.push_back({QStringLiteral(", "), 0});
            }
            buses.push_back({FromUtf8(arrow.Labels[m].Bus), static_cast<std::uint8_t>(1U << m)});
        }
        if (!words) {
            if (!buses.empty()) {
                rows.push_back(std::move(buses));
            }
            continue;
        }
        if (buses.size() == 1 && RowText(named).size() + buses[0].Text.size() <= ShortRow) {
            // One row of three pieces, made whole: grown piece by piece from
            // one, GCC 14 at -O3 took the growth for a write past its end.
            rows.push_back({named[0], {QStringLiteral(" · "), 0}, buses[0]});
            continue;
        }
        rows.push_back(std::move(named));
        if (!buses.empty()) {
            rows.push_back(std::move(buses));
        }
    }
    return rows;
}

// Lays out one protocol: the plan's states, then the ways, then the labels.
class Layout {
  public:
    Layout(std::uint8_t protocol, const QFont& font, PlanShape shape, ArrowView view, double spread)
        : arrows(ArrowsOf(protocol)), view(view),
          plan(Spread(PlanOf(ProtocolStates(protocol), shape), spread)) {
        result.Protocol = ValidProtocol(protocol);
        result.Shape = shape;
        result.View = view;
        result.Size = plan.Size;
        result.Legend = plan.Legend;
        // Drawn once a miss the view shows goes through it.
        result.Forked = false;
        result.Fork = plan.Fork.value_or(QPointF());
        result.LabelFont = font;
        result.StateFont = font;
        result.StateFont.setBold(true);
        result.StateFont.setPointSizeF(font.pointSizeF() * 1.6);
        result.MarkerFont = font;
        result.MarkerFont.setBold(true);
        bold = font;
        bold.setBold(true);
    }

    DiagramLayout Make() {
        PlaceStates();
        PlanWays();
        PlaceJoins();
        PlaceLoops();
        RouteWays();
        PlaceLabels();
        return std::move(result);
    }

  private:
    // An arrow's way: from a state or the fork, to a state or a join.
    struct Way {
        std::uint8_t Arrow;
        std::uint8_t From;
        std::uint8_t To;
    };

    QSizeF MarkerSize() const {
        const QFontMetricsF metrics(result.MarkerFont);
        return {metrics.horizontalAdvance(QStringLiteral("P4")) + 2 * Padding,
                metrics.height() + 1};
    }

    const StateSpot& SpotOf(std::uint8_t state) const {
        return *std::find_if(plan.Spots.begin(), plan.Spots.end(),
                             [state](const StateSpot& spot) { return spot.State == state; });
    }

    QPointF CentreOf(std::uint8_t place) const {
        switch (place) {
        case ForkPlace:
            return *plan.Fork;
        case RemovalJoinPlace:
            return *plan.RemovalJoin;
        case InvalidationJoinPlace:
            return *plan.InvalidationJoin;
        default:
            return SpotOf(place).Centre;
        }
    }

    // Where a way leaves or enters a place, heading toward a point.
    QPointF EdgeOf(std::uint8_t place, QPointF toward) const {
        const StatePlace* state = FindState(result, place);
        return state != nullptr ? Edge(*state, toward) : CentreOf(place);
    }

    void PlaceStates() {
        const QSizeF marker = MarkerSize();
        for (const StateSpot& spot : plan.Spots) {
            const QSizeF size = spot.State == csEmpty ? NoneSize : QSizeF(2 * Radius, 2 * Radius);
            const QRectF box(spot.Centre - QPointF(size.width(), size.height()) / 2, size);
            result.States.push_back({spot.State, box, MarkerPlaces(box, spot.MarkerSide, marker)});
        }
    }

    // Which join an arrow goes through: 0 for none, else 1 + its index.
    std::uint8_t JoinOf(const DiagramArrow& arrow) {
        std::uint8_t place = 0;
        if (arrow.Kind == ArrowKind::Own && arrow.To == csEmpty && arrow.From != csEmpty &&
            plan.RemovalJoin) {
            place = RemovalJoinPlace;
        } else if (arrow.Kind == ArrowKind::Other && arrow.To == csInvalid &&
                   plan.InvalidationJoin) {
            place = InvalidationJoinPlace;
        }
        if (place == 0) {
            return 0;
        }
        for (std::size_t j = 0; j < joinPlaces.size(); ++j) {
            if (joinPlaces[j] == place) {
                return static_cast<std::uint8_t>(j + 1);
            }
        }
        joinPlaces.push_back(place);
        result.Joins.push_back({arrow.To, arrow.Kind, CentreOf(place), {}, {}, {}, {}});
        return static_cast<std::uint8_t>(joinPlaces.size());
    }

    void PlanWays() {
        result.Arrows.resize(arrows.Count + 1);
        for (std::uint8_t a = 1; a <= arrows.Count; ++a) {
            const DiagramArrow& arrow = arrows.Arrows[a];
            if (!Shows(view, arrow.Kind)) {
                continue;
            }
            ArrowPlace& place = result.Arrows[a];
            place.Arrow = a;
            place.Join = JoinOf(arrow);
            place.Label.Rows = LabelRows(arrow, place.Join == 0);
            // Several copies in S may take another's arrow at once.
            place.Label.MostTakers =
                arrow.Kind == ArrowKind::Other && arrow.From == csShared ? 3 : 1;
            if (arrow.From == arrow.To) {
                continue; // a loop
            }
            const bool miss = plan.Fork && arrow.Kind == ArrowKind::Own &&
                              (arrow.From == csEmpty || arrow.From == csInvalid) &&
                              arrow.To != csEmpty && arrow.To != csInvalid;
            const std::uint8_t to = place.Join != 0 ? joinPlaces[place.Join - 1] : arrow.To;
            if (!miss) {
                ways.push_back({a, arrow.From, to});
                continue;
            }
            place.Lead = Line(EdgeOf(arrow.From, *plan.Fork), *plan.Fork);
            result.Forked = true;
            const std::uint8_t other = arrow.From == csEmpty ? csInvalid : csEmpty;
            const std::uint8_t first = FindArrow(arrows, other, arrow.To, ArrowKind::Own);
            if (first != 0 && first < a) {
                place.SharesWith = first;
            } else {
                ways.push_back({a, ForkPlace, to});
            }
        }
    }

    void PlaceJoins() {
        for (JoinPlace& join : result.Joins) {
            const QPointF end = EdgeOf(join.State, join.Point);
            join.Trunk = Line(join.Point, end);
            join.Tip = end;
            join.Heading = Unit(end - join.Point);
            std::vector<QString> words;
            for (const ArrowPlace& place : result.Arrows) {
                if (place.Arrow == 0 || place.Join == 0 || &result.Joins[place.Join - 1] != &join) {
                    continue;
                }
                const DiagramArrow& arrow = arrows.Arrows[place.Arrow];
                for (std::uint8_t l = 0; l < arrow.LabelCount; ++l) {
                    const QString said = FromUtf8(arrow.Labels[l].Words);
                    if (std::find(words.begin(), words.end(), said) == words.end()) {
                        words.push_back(said);
                    }
                }
            }
            for (const QString& said : words) {
                join.Label.Rows.push_back({{said, 0xFF}});
            }
            join.Label.MostTakers = join.Kind == ArrowKind::Other ? 3 : 1;
        }
    }

    // A loop stands where the plan puts the state's; another's loop (an owner
    // that answers and stays) turns a quarter on from the requester's hit.
    double LoopDegreesOf(const DiagramArrow& arrow) const {
        const double degrees = SpotOf(arrow.From).LoopDegrees;
        return arrow.Kind == ArrowKind::Other ? degrees + OtherLoopTurn : degrees;
    }

    void PlaceLoops() {
        for (ArrowPlace& place : result.Arrows) {
            if (place.Arrow == 0) {
                continue;
            }
            const DiagramArrow& arrow = arrows.Arrows[place.Arrow];
            if (arrow.From != arrow.To) {
                continue;
            }
            const StatePlace& state = *FindState(result, arrow.From);
            const double degrees = LoopDegreesOf(arrow);
            const QPointF centre = state.Box.center();
            const QPointF start = Edge(state, centre + Direction(degrees - 30));
            const QPointF end = Edge(state, centre + Direction(degrees + 30));
            const double reach = 2.4 * Radius;
            const Curve curve{start, start + Direction(degrees - 35) * reach,
                              end + Direction(degrees + 35) * reach, end};
            place.Body = curve.Path();
            place.Tip = end;
            place.Heading = Unit(curve.Tangent(1));
        }
    }

    // The bend the plan gives the ways between two places, to the left of low -> high.
    double PlannedBend(std::uint8_t low, std::uint8_t high) const {
        for (const WayBend& bend : plan.Bends) {
            if (bend.From == low && bend.To == high) {
                return bend.Offset;
            }
            if (bend.From == high && bend.To == low) {
                return -bend.Offset;
            }
        }
        return 0;
    }

    bool Crosses(const Curve& curve, const Way& way) const {
        for (const StatePlace& state : result.States) {
            if (state.State == way.From || state.State == way.To) {
                continue;
            }
            const QRectF keep = state.Box.adjusted(-8, -8, 8, 8);
            for (int s = 1; s < 40; ++s) {
                if (keep.contains(curve.At(s / 40.0))) {
                    return true;
                }
            }
        }
        return false;
    }

    void RouteWays() {
        std::vector<bool> done(ways.size(), false);
        for (std::size_t i = 0; i < ways.size(); ++i) {
            if (!done[i]) {
                RouteGroup(i, done);
            }
        }
        // The second miss into a state goes the first's way.
        for (ArrowPlace& place : result.Arrows) {
            if (place.SharesWith != 0) {
                const ArrowPlace& first = result.Arrows[place.SharesWith];
                place.Body = first.Body;
                place.Tip = first.Tip;
                place.Heading = first.Heading;
            }
        }
    }

    // The fork and the joins stand together: the ways from a state to any of
    // them run side by side, as ways between two states do.
    static bool InHub(std::uint8_t place) {
        return place == ForkPlace || place == RemovalJoinPlace || place == InvalidationJoinPlace;
    }
    static std::uint8_t GroupOf(std::uint8_t place) { return InHub(place) ? HubPlace : place; }

    QPointF GroupCentre(std::uint8_t group) const {
        if (group != HubPlace) {
            return CentreOf(group);
        }
        QPointF sum;
        int count = 0;
        for (const auto& point : {plan.Fork, plan.RemovalJoin, plan.InvalidationJoin}) {
            if (point) {
                sum += *point;
                ++count;
            }
        }
        return count > 0 ? sum / count : QPointF();
    }

    // The ways between the two places of way i, side by side, bent as one.
    void RouteGroup(std::size_t i, std::vector<bool>& done) {
        const std::uint8_t first = GroupOf(ways[i].From);
        const std::uint8_t second = GroupOf(ways[i].To);
        const std::uint8_t low = std::min(first, second);
        const std::uint8_t high = std::max(first, second);
        std::vector<std::size_t> group;
        for (std::size_t j = i; j < ways.size(); ++j) {
            const std::uint8_t from = GroupOf(ways[j].From);
            const std::uint8_t to = GroupOf(ways[j].To);
            if (std::min(from, to) == low && std::max(from, to) == high) {
                group.push_back(j);
                done[j] = true;
            }
        }
        const QPointF a = GroupCentre(low);
        const QPointF b = GroupCentre(high);
        const QPointF normal = Unit(Normal(b - a));
        // Lanes in the order their ends stand across the group's line, then
        // low -> high first, the requester's own before another's.
        const auto rank = [&](const Way& way) {
            const QPointF ends = CentreOf(way.From) + CentreOf(way.To) - a - b;
            return (ends.x() * normal.x() + ends.y() * normal.y()) +
                   (GroupOf(way.From) == low ? 0 : 0.2) +
                   (arrows.Arrows[way.Arrow].Kind == ArrowKind::Own ? 0 : 0.1);
        };
        std::stable_sort(group.begin(), group.end(), [&](std::size_t x, std::size_t y) {
            return rank(ways[x]) < rank(ways[y]);
        });
        const auto curveOf = [&](std::size_t lane, double bend) {
            const double offset =
                (static_cast<double>(lane) - (static_cast<double>(group.size()) - 1) / 2) *
                    LaneGap +
                bend;
            const Way& way = ways[group[lane]];
            const QPointF control =
                (CentreOf(way.From) + CentreOf(way.To)) / 2 + normal * (2 * offset);
            return Curve::Quadratic(EdgeOf(way.From, control), control, EdgeOf(way.To, control));
        };
        const double planned = PlannedBend(low, high);
        double chosen = planned;
        for (int attempt = 0; attempt < 21; ++attempt) {
            const double bend =
                planned + (attempt % 2 == 1 ? 1 : -1) * ((attempt + 1) / 2) * LaneGap / 2;
            bool clear = true;
            for (std::size_t lane = 0; lane < group.size() && clear; ++lane) {
                clear = !Crosses(curveOf(lane, bend), ways[group[lane]]);
            }
            if (clear) {
                chosen = bend;
                break;
            }
        }
        for (std::size_t lane = 0; lane < group.size(); ++lane) {
            const Curve curve = curveOf(lane, chosen);
            ArrowPlace& place = result.Arrows[ways[group[lane]].Arrow];
            place.Body = curve.Path();
            place.Tip = curve.B;
            place.Heading = Unit(curve.Tangent(1));
        }
    }

    QSizeF TextSize(const LabelPlace& label) const {
        const QFontMetricsF metrics(bold);
        double width = 0;
        for (const LabelRow& row : label.Rows) {
            width = std::max(width, metrics.horizontalAdvance(RowText(row)));
        }
        return {width + 2 * Padding,
                static_cast<double>(label.Rows.size()) * metrics.lineSpacing() + 2 * Padding -
                    metrics.leading()};
    }

    double TagWidth(const LabelPlace& label) const {
        return label.MostTakers * (MarkerSize().width() + MarkerGap);
    }

    LabelPlace& LabelOf(std::uint8_t owner) {
        return owner >= JoinOwner ? result.Joins[owner - JoinOwner].Label
                                  : result.Arrows[owner].Label;
    }

    QSizeF WholeSize(std::uint8_t owner) {
        const LabelPlace& label = LabelOf(owner);
        const QSizeF text = TextSize(label);
        return {TagWidth(label) + text.width(), text.height()};
    }

    std::vector<Trace> Traces() const {
        std::vector<Trace> traces;
        for (const ArrowPlace& place : result.Arrows) {
            if (place.Arrow != 0) {
                const std::uint8_t join =
                    place.Join != 0 ? static_cast<std::uint8_t>(JoinOwner + place.Join - 1) : 0;
                traces.push_back(Sample(place.Arrow, place.SharesWith, join, place.Body));
                if (!place.Lead.isEmpty()) {
                    traces.push_back(Sample(place.Arrow, place.SharesWith, join, place.Lead));
                }
            }
        }
        for (std::size_t j = 0; j < result.Joins.size(); ++j) {
            traces.push_back(
                Sample(static_cast<std::uint8_t>(JoinOwner + j), 0, 0, result.Joins[j].Trunk));
        }
        return traces;
    }

    // Places every label in the order given; returns those that found no free spot.
    std::vector<std::uint8_t> PlaceInOrder(const std::vector<std::uint8_t>& owners,
                                           const std::vector<Trace>& traces) {
        LabelPlacer placer(result, traces);
        std::vector<std::uint8_t> crowded;
        for (const std::uint8_t owner : owners) {
            const QSizeF whole = WholeSize(owner);
            std::vector<Spot> spots;
            std::uint8_t sibling = 0;
            std::uint8_t join = 0;
            if (owner >= JoinOwner) {
                spots = AlongWay(result.Joins[owner - JoinOwner].Trunk, whole);
            } else {
                const ArrowPlace& place = result.Arrows[owner];
                const DiagramArrow& arrow = arrows.Arrows[owner];
                for (const ArrowPlace& other : result.Arrows) {
                    sibling = other.SharesWith == owner ? other.Arrow : sibling;
                }
                join = place.Join != 0 ? static_cast<std::uint8_t>(JoinOwner + place.Join - 1) : 0;
                spots = arrow.From == arrow.To ? BeyondLoop(place.Body, LoopDegreesOf(arrow), whole)
                                               : AlongWay(place.Body, whole);
            }
            int fewest = 0;
            const QRectF box = placer.Best(spots, whole, owner, sibling, join, fewest);
            LabelPlace& label = LabelOf(owner);
            label.TagBox = QRectF(box.topLeft(), QSizeF(TagWidth(label), box.height()));
            label.Box = QRectF(QPointF(label.TagBox.right(), box.top()),
                               QSizeF(box.width() - label.TagBox.width(), box.height()));
            if (fewest >= LabelPlacer::Hard) {
                crowded.push_back(owner);
            }
            if (fewest > 0 && qEnvironmentVariableIsSet("MESI_LAYOUT_DEBUG")) {
                qDebug("%s: %s collides (%d)", ProtocolName(result.Protocol).data(),
                       qPrintable(RowText(label.Rows[0])), fewest);
            }
        }
        return crowded;
    }

    // The largest first; a label that finds no free spot goes first the next
    // time round, a few times at most.
    void PlaceLabels() {
        const std::vector<Trace> traces = Traces();
        std::vector<std::uint8_t> owners;
        for (const ArrowPlace& place : result.Arrows) {
            if (place.Arrow != 0 && place.SharesWith == 0 && !place.Label.Rows.empty()) {
                owners.push_back(place.Arrow);
            }
        }
        for (std::size_t j = 0; j < result.Joins.size(); ++j) {
            owners.push_back(static_cast<std::uint8_t>(JoinOwner + j));
        }
        std::stable_sort(owners.begin(), owners.end(), [&](std::uint8_t x, std::uint8_t y) {
            const QSizeF a = WholeSize(x);
            const QSizeF b = WholeSize(y);
            return a.width() * a.height() > b.width() * b.height();
        });
        std::vector<std::uint8_t> crowded = PlaceInOrder(owners, traces);
        for (int round = 0; round < 6 && !crowded.empty(); ++round) {
            std::stable_partition(owners.begin(), owners.end(), [&](std::uint8_t owner) {
                return std::find(crowded.begin(), crowded.end(), owner) != crowded.end();
            });
            crowded = PlaceInOrder(owners, traces);
        }
        result.Crowded = static_cast<std::uint8_t>(crowded.size());
        for (ArrowPlace& place : result.Arrows) {
            if (place.SharesWith != 0) {
                place.Label.TagBox = result.Arrows[place.SharesWith].Label.TagBox;
                place.Label.Box = result.Arrows[place.SharesWith].Label.Box;
            }
        }
    }

    const DiagramArrows& arrows;
    const ArrowView view;
    const DiagramPlan plan;
    DiagramLayout result;
    QFont bold;
    std::vector<Way> ways;
    std::vector<std::uint8_t> joinPlaces; // the plan's place of each join, in Joins' order
};

} // namespace

QString StateCaption(std::uint8_t state) {
    return state == csEmpty ? QStringLiteral("нет строки") : FromUtf8(StateLetter(state));
}

QString RowText(const LabelRow& row) {
    QString text;
    for (const LabelPiece& piece : row) {
        text += piece.Text;
    }
    return text;
}

const StatePlace* FindState(const DiagramLayout& layout, std::uint8_t state) {
    for (const StatePlace& place : layout.States) {
        if (place.State == state) {
            return &place;
        }
    }
    return nullptr;
}

std::vector<QRectF> LabelBoxes(const DiagramLayout& layout) {
    std::vector<QRectF> boxes;
    for (const ArrowPlace& place : layout.Arrows) {
        if (place.Arrow != 0 && place.SharesWith == 0 && !place.Label.Rows.empty()) {
            boxes.push_back(place.Label.TagBox.united(place.Label.Box));
        }
    }
    for (const JoinPlace& join : layout.Joins) {
        boxes.push_back(join.Label.TagBox.united(join.Label.Box));
    }
    return boxes;
}

// Where a font's metrics differ (another platform's, its hinting), a label
// may find no room in the plan: the plan is spread out a little, until every
// label has its room, or a few times at most.
DiagramLayout LayOutDiagram(std::uint8_t protocol, const QFont& font, PlanShape shape,
                            ArrowView view) {
    // Unhinted, so that the labels measure alike on every platform and scale.
    QFont unhinted = font;
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    DiagramLayout layout;
    for (int round = 0; round < 5; ++round) {
        layout = Layout(protocol, unhinted, shape, view, 1 + 0.05 * round).Make();
        if (layout.Crowded == 0) {
            break;
        }
    }
    return layout;
}
