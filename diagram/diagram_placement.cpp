// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the diagram window stands: where it hides nothing a step shows on the
// main window (companion_rooms.h) and not the exercise window, in whichever of
// the rooms right of the main window, under it and over its history holds it
// largest, in the plan's wide shape or its tall one (a narrow room): as large
// as its diagram wants, or with the diagram scaled down, to no less than
// ReadableScale (the labels as large as the window's text). Where no room holds even that (a small
// or scaled screen, beside an exercise), it shows the step alone, which reads at any size, in the
// largest room free of the exercise, or over the history, with fewer controls where the room is
// small; where not even that is free, right of the caches, over the block buttons and the
// operations: never over a cache. Its frame is known only once a window manager has framed it, and
// it is placed again then.
#include "diagram_window.h"

#include "diagram_view.h"

#include "companion_rooms.h"
#include "form1.h"
#include "window_behaviours.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <span>

namespace {

// The exercise window's frame, when it stands on the screen; empty otherwise.
QRect ExerciseFrame(const QWidget& self) {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &self && window->isVisible() &&
            window->objectName() == QLatin1String("Exercise")) {
            return window->frameGeometry();
        }
    }
    return {};
}

// The largest part of the room that the other window leaves free.
QRect FreePart(const QRect& room, const QRect& other) {
    if (!room.intersects(other)) {
        return room;
    }
    const QRect parts[] = {
        QRect(room.topLeft(), QPoint(other.left() - 1, room.bottom())),
        QRect(QPoint(other.right() + 1, room.top()), room.bottomRight()),
        QRect(room.topLeft(), QPoint(room.right(), other.top() - 1)),
        QRect(QPoint(room.left(), other.bottom() + 1), room.bottomRight()),
    };
    QRect largest;
    for (const QRect& part : parts) {
        const QRect inside = part.intersected(room);
        if (!inside.isEmpty() &&
            inside.width() * inside.height() > largest.width() * largest.height()) {
            largest = inside;
        }
    }
    return largest;
}

} // namespace

void DiagramWindow::Place() {
    const QScreen* screen = form.screen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QRect main = MainWindowFrame(form, available);
    const CompanionRooms rooms = RoomsAround(form, main, available);
    const QRect exercise = ExerciseFrame(*this);
    // Every control back until a room asks for fewer.
    compact = Compactness::None;
    ArrangeControls();
    // The frame's share: its own once framed, else the main window's.
    const QWidget& framed =
        frameGeometry() != geometry() ? static_cast<const QWidget&>(*this) : form;
    const QSize frame = framed.frameGeometry().size() - framed.geometry().size();

    // What the window wants besides the diagram: its margins and frame across;
    // down, its texts (wrapped at the width), caches and timeline; and no less
    // than its controls' width.
    const QMargins margins = layout()->contentsMargins();
    const int across = margins.left() + margins.right() + frame.width();
    const int narrowest = minimumSizeHint().width() + frame.width();
    const auto downFor = [&](int outerWidth) {
        const int width = outerWidth - frame.width();
        return layout()->heightForWidth(width) -
               View->heightForWidth(width - across + frame.width()) + frame.height();
    };
    const auto scaleIn = [&](const QRect& room, PlanShape candidate) {
        if (room.width() < narrowest) {
            return 0.0;
        }
        View->SetShape(candidate);
        const QSize view = View->SizeFor(candidate);
        const double wide =
            std::min(1.0, (room.width() - across) / static_cast<double>(view.width()));
        const int width = std::max(narrowest, across + static_cast<int>(view.width() * wide));
        return std::min(wide,
                        (room.height() - downFor(width)) / static_cast<double>(view.height()));
    };
    const auto outerFor = [&](PlanShape candidate, double scale) {
        View->SetShape(candidate);
        const QSize view = View->SizeFor(candidate);
        const int width = std::max(narrowest, across + static_cast<int>(view.width() * scale));
        return QSize(width, downFor(width) + static_cast<int>(view.height() * scale));
    };
    const Choice choices[] = {
        {FreePart(rooms.Beside, exercise), {rooms.Beside.left() + CompanionGap, main.top()}},
        {FreePart(rooms.Below, exercise), {main.left(), rooms.Below.top() + CompanionGap}},
        {FreePart(rooms.OverHistory, exercise), {main.left(), rooms.OverHistory.top()}},
    };
    // The room and shape that hold the diagram largest; wide where both hold it alike.
    const Choice* best = nullptr;
    PlanShape shape = PlanShape::Wide;
    double bestScale = 0;
    for (const PlanShape candidate : {PlanShape::Wide, PlanShape::Tall}) {
        for (const Choice& choice : choices) {
            const double scale = choice.Room.isEmpty() ? 0 : scaleIn(choice.Room, candidate);
            if (scale > bestScale + 0.02) {
                best = &choice;
                shape = candidate;
                bestScale = scale;
            }
        }
    }
    // The scale compared with a little slack: a label a pixel in a hundred
    // smaller still reads as the window's text.
    if (best == nullptr || bestScale < View->ReadableScale() - 0.01) {
        PlaceStepAlone(choices, FreePart(rooms.RightOfCaches, exercise), frame);
        return;
    }
    const QSize outer = outerFor(shape, bestScale).boundedTo(available.size());
    resize(outer - frame);
    move(FittedTopLeft(QRect(best->Wanted, outer), best->Room));
}

// No room for the whole diagram at a readable size: the step alone, which
// reads at any size, in the largest room that holds it with all its
// controls; else with fewer (ArrangeControls); else right of the caches, over
// the block buttons and the operations, which an exercise works for the
// student; never over a cache.
void DiagramWindow::PlaceStepAlone(std::span<const Choice> choices, const QRect& rightOfCaches,
                                   const QSize& frame) {
    // Its least frame in the room, the texts wrapped at the room's width.
    const auto least = [&](const QRect& room) {
        View->SetShape(room.width() >= room.height() ? PlanShape::Wide : PlanShape::Tall);
        layout()->activate();
        const int width = minimumSizeHint().width() + frame.width();
        const int height = layout()->heightForWidth(std::max(width, room.width()) - frame.width());
        return QSize(width, height + frame.height());
    };
    // With every control the drawing is to keep twice its least: a room that
    // leaves it less takes fewer controls.
    const auto holds = [&](const QRect& room, Compactness compactness) {
        const QSize wanted = least(room);
        const int more = compactness == Compactness::None ? View->minimumSizeHint().height() : 0;
        return !room.isEmpty() && room.width() >= wanted.width() &&
               room.height() >= wanted.height() + more;
    };
    const auto largestHolding = [&](Compactness compactness) -> const Choice* {
        const Choice* largest = nullptr;
        for (const Choice& choice : choices) {
            ShowStepAlone(compactness == Compactness::None ? compactness
                                                           : CompactnessFor(choice.Room, frame));
            if (holds(choice.Room, compactness) &&
                (largest == nullptr || choice.Room.width() * choice.Room.height() >
                                           largest->Room.width() * largest->Room.height())) {
                largest = &choice;
            }
        }
        return largest;
    };
    const Choice* room = largestHolding(Compactness::None);
    Compactness compactness = Compactness::None;
    if (room == nullptr) {
        room = largestHolding(Compactness::TwoRows);
        compactness = room != nullptr ? CompactnessFor(room->Room, frame) : Compactness::TwoRows;
    }
    const Choice last{rightOfCaches, rightOfCaches.topLeft()};
    if (room == nullptr) {
        room = &last;
        compactness = CompactnessFor(last.Room, frame);
    }
    ShowStepAlone(compactness);
    const QSize wanted = least(room->Room);
    View->SetShape(room->Room.width() >= room->Room.height() ? PlanShape::Wide : PlanShape::Tall);
    // As large as the room, up to the whole plan's own size.
    const QSize whole = View->SizeFor(View->Shape()) + QSize(0, wanted.height());
    const QSize outer(std::min(room->Room.width(), std::max(wanted.width(), whole.width())),
                      std::min(room->Room.height(), whole.height()));
    resize(outer - frame);
    move(FittedTopLeft(QRect(room->Wanted, outer), room->Room));
}

// The fewest rows of controls under the drawing that the room's width holds.
DiagramWindow::Compactness DiagramWindow::CompactnessFor(const QRect& room, const QSize& frame) {
    for (const Compactness candidate : {Compactness::OneRow, Compactness::TwoRows}) {
        ShowStepAlone(candidate);
        layout()->activate();
        if (minimumSizeHint().width() + frame.width() <= room.width()) {
            return candidate;
        }
    }
    return Compactness::Narrow;
}

void DiagramWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!placed) {
        Place();
        QTimer::singleShot(0, this, &DiagramWindow::Place);
    }
}

// Placed once more when the window manager's frame is first known, whatever
// event brings it (a move, an expose, the activation).
bool DiagramWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (!placed && isVisible() && frameGeometry().size() != size()) {
        placed = true;
        QTimer::singleShot(0, this, &DiagramWindow::Place);
    }
    return handled;
}
