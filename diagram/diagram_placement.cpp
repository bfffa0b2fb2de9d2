// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the diagram window stands: where it hides nothing a step shows on the
// main window (companion_rooms.h) and not the exercise window, in whichever of
// the rooms right of the main window, under it and over its history holds it
// largest: as large as its diagram wants, or with the diagram scaled down, to
// no less than DiagramView's smallest. Where no room holds even that (a small
// or scaled screen), it stands at the screen's left, over the history and the
// memos, which it repeats (the rule, the sentence, the caches), and clear of
// the block buttons and the operations, which it does not. Its frame is known
// only once a window manager has framed it, and it is placed again then.
#include "diagram_window.h"

#include "diagram_view.h"

#include "companion_rooms.h"
#include "form1.h"
#include "window_behaviours.h"

#include <QApplication>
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

    // What the window wants beside the diagram: its texts, caches and timeline.
    const QSize view = View->sizeHint();
    const QSize whole = sizeHint().expandedTo(minimumSizeHint()) + frame;
    const QSize extra = whole - View->sizeHint();
    const auto scaleIn = [&](const QRect& room) {
        return std::min({1.0, (room.width() - extra.width()) / static_cast<double>(view.width()),
                         (room.height() - extra.height()) / static_cast<double>(view.height())});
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
    const Choice* best = nullptr;
    double bestScale = 0;
    for (const Choice& choice : choices) {
        const double scale = choice.Room.isEmpty() ? 0 : scaleIn(choice.Room);
        if (scale > bestScale + 1e-6) {
            best = &choice;
            bestScale = scale;
        }
    }
    const double smallest = View->minimumSizeHint().width() / static_cast<double>(view.width());
    if (best != nullptr && bestScale >= smallest) {
        const QSize outer(extra.width() + static_cast<int>(view.width() * bestScale),
                          extra.height() + static_cast<int>(view.height() * bestScale));
        resize(outer - frame);
        move(FittedTopLeft(QRect(best->Wanted, outer), best->Room));
        return;
    }
    const QSize outer = QSize(extra.width() + static_cast<int>(view.width() * smallest),
                              extra.height() + static_cast<int>(view.height() * smallest))
                            .boundedTo(available.size());
    resize(outer - frame);
    move(FittedTopLeft(QRect(available.topLeft(), outer), available));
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
