// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Painting the diagram as it stands: every arrow of the protocol thin, the
// requester's solid and another's step dashed; the arrows the step on show
// took bold in each taker's colour with its name beside the label, the
// label's line of the rule bold; the markers of the four processors on the
// state each holds of the block; the legend. Colour is never the only cue:
// the width, the names and the dashes read in grey too.
#pragma once

#include "diagram_layout.h"
#include "step_light.h"

#include <QColor>

class QPainter;

// Processor 1..4's colour (Okabe and Ito's, which colour-blind eyes tell apart).
QColor ProcessorColour(std::uint8_t processor);

// Paints the layout in its own units onto the painter as transformed; `light`
// is the step on show, or null before any step.
void PaintDiagram(QPainter& painter, const DiagramLayout& layout, const StepLight* light);

// The same in two parts, for a screen that keeps the first: the diagram
// unlit, the same for every step; then over it what a step lights, with
// the states and the labels that its bold ways cross painted again over them.
void PaintUnlit(QPainter& painter, const DiagramLayout& layout);
void PaintLitOver(QPainter& painter, const DiagramLayout& layout, const StepLight& light);

// The step alone, for a room too small for the whole diagram: the ways the
// step's caches took and their labels, the states and the markers, within
// StepBounds, which the caller scales up to its room.
void PaintStepAlone(QPainter& painter, const DiagramLayout& layout, const StepLight& light);
QRectF StepBounds(const DiagramLayout& layout, const StepLight& light);
