// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the diagram window stands: where it hides nothing a step shows on the
// main window (companion_rooms.h) and not the exercise window, in whichever of
// the rooms right of the main window, under it and over its history holds it
// largest, in the plan's wide shape or its tall one (a narrow room): as large
// as its diagram wants, or with the diagram scaled down, to no less than
// ReadableScale. Where no room holds even that (a small or scaled screen,
// beside an exercise), it shows the step alone, which reads at any size, in
// the largest room free of the exercise, or over the history; only where not
// even that holds it does it stand at the screen's left, over the history and
// the memos. Its frame is known
// only once a window manager has framed it, and it is placed again then.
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
    struct Choice {
        QRect Room;
        QPoint Wanted; // where its frame's top-left would stand, before it is fitted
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
    if (best == nullptr || bestScale < ReadableScale) {
        // No room for the whole diagram at a readable size: the step alone,
        // which reads at any size, fills the largest free room, hiding
        // nothing a step shows; where none is free, it stands over the history.
        ShowStepAlone();
        const auto holds = [&](const QRect& room) {
            return room.width() >= narrowest &&
                   room.height() >= downFor(room.width()) + View->minimumSizeHint().height();
        };
        const Choice* largest = nullptr;
        for (const Choice& choice : choices) {
            if (holds(choice.Room) &&
                (largest == nullptr || choice.Room.width() * choice.Room.height() >
                                           largest->Room.width() * largest->Room.height())) {
                largest = &choice;
            }
        }
        if (largest == nullptr && !holds(rooms.OverHistory)) {
            // No room at all: at the screen's left, as tall as the screen allows.
            shape = PlanShape::Tall;
            bestScale = std::min(ReadableScale, scaleIn(available, shape));
            const QSize outer = outerFor(shape, bestScale).boundedTo(available.size());
            resize(outer - frame);
            move(FittedTopLeft(QRect(available.topLeft(), outer), available));
            return;
        }
        const Choice overHistory{rooms.OverHistory, {main.left(), rooms.OverHistory.top()}};
        const Choice& room = largest != nullptr ? *largest : overHistory;
        View->SetShape(room.Room.width() >= room.Room.height() ? PlanShape::Wide : PlanShape::Tall);
        const QSize whole = outerFor(View->Shape(), 1.0);
        const QSize outer(std::min(room.Room.width(), std::max(narrowest, whole.width())),
                          std::min(room.Room.height(), whole.height()));
        // Its least size as the step alone has it, without the small caches.
        layout()->activate();
        resize(outer - frame);
        move(FittedTopLeft(QRect(room.Wanted, outer), room.Room));
        return;
    }
    const QSize outer = outerFor(shape, bestScale).boundedTo(available.size());
    resize(outer - frame);
    move(FittedTopLeft(QRect(best->Wanted, outer), best->Room));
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
