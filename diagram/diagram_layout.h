// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the diagram's states, arrows and labels stand, in the picture's own
// units (pixels at 1x), worked out once per protocol and font. The states
// stand where the protocol's plan puts them (diagram_plans.cpp). Each arrow
// of the protocol (diagram_arrows.h) is a curve between its states, bent
// apart from the others between the same two, or a loop beside its state for
// a hit. Arrows that share a meaning share their way: a miss from «нет строки»
// and one from I meet at a fork and go on as one; the requester's removals
// meet at a join and go on into «нет строки» as one, labelled «удаление»
// once; so do the invalidations by another's write, into I. Each label goes
// where it covers no state, marker, legend or other label, where no other
// arrow's way comes nearer it than its own's (so that it is read as its
// arrow's), and over as little of the other arrows as can be.
#pragma once

#include "diagram_arrows.h"
#include "diagram_plans.h"

#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Which arrows the diagram draws, as textbooks draw them apart too: the
// processor's own operations, its answers to the others' bus requests, or both.
enum class ArrowView : std::uint8_t { Both, Own, Others };

constexpr bool Shows(ArrowView view, ArrowKind kind) {
    return view == ArrowView::Both || (view == ArrowView::Own) == (kind == ArrowKind::Own);
}

struct StatePlace {
    std::uint8_t State; // csEmpty for «нет строки»
    QRectF Box;         // a circle's square, or «нет строки»'s rounded box
    // Where the markers of the processors that hold the block in this state
    // stand, P1 first.
    std::array<QRectF, ProcessorCount> Markers;
};

// A piece of a label's text, and which of its arrow's labels it tells of
// (bit l for label l; none for a separator).
struct LabelPiece {
    QString Text;
    std::uint8_t Labels;
};
// A row of a label: the words of one or more labels, or below them the bus
// transactions of each; a short label is one row, «чтение · PrRd».
using LabelRow = std::vector<LabelPiece>;

// A label's place: the names of the processors that took its arrow on the
// left, the rows on the right.
struct LabelPlace {
    std::vector<LabelRow> Rows; // none: no label
    QRectF TagBox;
    QRectF Box;
    std::uint8_t MostTakers = 1; // processors that may take it in one step
};

// Where arrows into one state meet and go on as one, labelled once.
struct JoinPlace {
    std::uint8_t State;
    ArrowKind Kind;
    QPointF Point;
    QPainterPath Trunk; // from the join into the state
    QPointF Tip;
    QPointF Heading;
    LabelPlace Label; // the words of every arrow that joins
};

struct ArrowPlace {
    std::uint8_t Arrow = 0; // its number among ArrowsOf(protocol); 0 for none
    // A miss's short way from its state into the fork; empty for any other.
    QPainterPath Lead;
    // Its own way: from its state or the fork, to its state or its join. Two
    // misses into the same state share it: the second's SharesWith names the
    // first, which holds the label.
    QPainterPath Body;
    std::uint8_t SharesWith = 0;
    std::uint8_t Join = 0; // 1 + its join's index in Joins; 0 for none
    QPointF Tip;           // where its arrowhead points, when it has no join
    QPointF Heading;       // the direction it points, of length 1
    LabelPlace Label;      // with a join, only its bus transactions
};

struct DiagramLayout {
    std::uint8_t Protocol = 0;
    PlanShape Shape = PlanShape::Wide;
    ArrowView View = ArrowView::Both;
    QSizeF Size;
    QFont LabelFont;  // the arrows' labels; a lit row is bold, which the boxes fit
    QFont StateFont;  // the letters in the states
    QFont MarkerFont; // «P1» on the markers and tags
    std::vector<StatePlace> States;
    // Index = arrow number; entry 0 unused, and so is an arrow the view leaves out.
    std::vector<ArrowPlace> Arrows;
    std::vector<JoinPlace> Joins;
    bool Forked = false;
    QPointF Fork; // where «нет строки» and I meet before a miss
    QRectF Legend;
    // Labels that found no place free of states, markers, the legend, the
    // picture's edge and other labels: none for every protocol, as the tests hold.
    std::uint8_t Crowded = 0;
};

// The layout of the protocol's diagram in the plan's shape, with the arrows
// of the view; `font` is the window's.
DiagramLayout LayOutDiagram(std::uint8_t protocol, const QFont& font,
                            PlanShape shape = PlanShape::Wide, ArrowView view = ArrowView::Both);

const StatePlace* FindState(const DiagramLayout& layout, std::uint8_t state);

// A state's caption: its letter, or «нет строки».
QString StateCaption(std::uint8_t state);

QString RowText(const LabelRow& row);

// Every label box of the layout, the joins' too, with its tags.
std::vector<QRectF> LabelBoxes(const DiagramLayout& layout);
