// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "timeline_strip.h"

#include "diagram_painter.h"
#include "timeline.h"

#include "lesson.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// Draws a window of the recorded steps as equal cells and turns a click back into a step number.
// Painting and clicking both go through First and CellWidth, so a cell answers to the step drawn
// in it. The strip only reads the timeline, by a reference that must outlive it, and hears nothing
// of new steps: SetCurrent or SetNote schedules the repaint. A click only emits Chosen; the
// highlight moves when SetCurrent is called.
QString CellWords(std::uint8_t processor, std::uint8_t operation, std::uint8_t block) {
    const QString who = QStringLiteral("P%1 ").arg(processor);
    switch (operation) {
    case opRead:
        return who + QStringLiteral("чт %1").arg(block);
    case opWrite:
        return who + QStringLiteral("зп %1").arg(block);
    case opEvict:
        return who + QStringLiteral("уд %1").arg(block);
    default:
        return who + QStringLiteral("оч");
    }
}

TimelineStrip::TimelineStrip(const Timeline& timeline, QWidget* parent)
    : QWidget(parent), timeline(timeline) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

int TimelineStrip::CellWidth() const {
    const QFontMetrics metrics(font());
    return metrics.horizontalAdvance(QStringLiteral("P4 зп 12")) + 10;
}

// At least one, so that First and paintEvent have a cell to work with even when the strip is
// narrower than a cell.
std::size_t TimelineStrip::InSight() const {
    return static_cast<std::size_t>(std::max(1, width() / CellWidth()));
}

std::size_t TimelineStrip::First() const {
    const std::size_t count = timeline.Count();
    const std::size_t sight = InSight();
    // These tests also keep the unsigned subtractions below from wrapping; current 0 lands here
    // too.
    if (count <= sight || current <= sight / 2) {
        return 1;
    }
    // Centres the current step but stops at the end: with 20 steps and 5 cells, step 10 gives
    // min(8, 16) = 8, showing 8 to 12, and step 20 gives min(18, 16) = 16, showing 16 to 20.
    return std::min(current - sight / 2, count - sight + 1);
}

void TimelineStrip::SetCurrent(std::size_t number) {
    current = number;
    update();
}

void TimelineStrip::SetNote(const QString& words) {
    note = words;
    update();
}

QSize TimelineStrip::sizeHint() const {
    const QFontMetrics metrics(font());
    return {8 * CellWidth(), 2 * metrics.height() + 10};
}

QSize TimelineStrip::minimumSizeHint() const {
    return {2 * CellWidth(), sizeHint().height()};
}

void TimelineStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font());
    const int cell = CellWidth();
    QFont bold = font();
    bold.setBold(true);
    if (timeline.Count() == 0) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect().adjusted(4, 2, -4, -2),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, note);
        return;
    }
    const std::size_t first = First();
    const std::size_t last = std::min(timeline.Count(), first + InSight() - 1);
    for (std::size_t number = first; number <= last && number != 0; ++number) {
        const LessonStep& step = timeline.Step(number);
        // The box is 3 pixels narrower than its cell, which leaves the gap between neighbours.
        const QRectF box(static_cast<double>((number - first) * cell) + 1, 1, cell - 3,
                         height() - 3);
        const bool on = number == current;
        const QColor colour = ProcessorColour(step.Processor);
        painter.setPen(QPen(on ? palette().color(QPalette::WindowText) : colour, on ? 2.5 : 1));
        painter.setBrush(on ? palette().color(QPalette::Base) : palette().color(QPalette::Window));
        painter.drawRoundedRect(box, 4, 4);
        painter.fillRect(QRectF(box.left() + 3, box.top() + 3, 4, box.height() - 6), colour);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(on ? bold : font());
        // The left inset of 9 clears the colour bar, which ends 7 pixels into the box.
        const QRectF text = box.adjusted(9, 2, -2, -2);
        painter.drawText(QRectF(text.left(), text.top(), text.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::number(number));
        painter.drawText(
            QRectF(text.left(), text.top() + metrics.height(), text.width(), metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            CellWords(step.Processor, step.Operation, step.Block));
    }
}

void TimelineStrip::mousePressEvent(QMouseEvent* event) {
    // A negative x is raised to 0 before the cast, as a negative double has no unsigned value.
    // With cells 70 wide, x = 150 gives cell 2, so with First at 8 the click chooses step 10.
    const std::size_t cell = static_cast<std::size_t>(std::max(0.0, event->position().x())) /
                             static_cast<std::size_t>(CellWidth());
    const std::size_t number = First() + cell;
    if (timeline.Count() != 0 && number <= timeline.Count()) {
        emit Chosen(number);
    }
    event->accept();
}
