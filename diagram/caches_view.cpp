// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "caches_view.h"

#include "diagram_painter.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The letter's length is passed along because a string_view need not end in a null. A Modified
// line of block 5 gives «M5».
QString LineText(const CacheLine& line) {
    const std::string_view letter = StateLetter(line.State);
    return QString::fromUtf8(letter.data(), static_cast<qsizetype>(letter.size())) +
           QString::number(line.Block);
}

} // namespace

CachesView::CachesView(QWidget* parent) : QWidget(parent) {
    // The height stays at sizeHint's, while extra width goes to the cells, which paintEvent sizes
    // from width().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Keeps its own copy of the machine, so the view stays at that moment while the caller's goes on.
// The members are set before Words(), which reads them.
void CachesView::Show(const Machine& shownMachine, std::uint8_t shownBlock) {
    machine = shownMachine;
    block = shownBlock;
    shown = true;
    setAccessibleDescription(Words());
    update();
}

// The old machine and block stay stored; `shown` alone keeps Words() and paintEvent from reading
// them.
void CachesView::Clear() {
    shown = false;
    setAccessibleDescription(QString());
    update();
}

// Gives an empty string when nothing is shown, since the outer loop then never runs.
QString CachesView::Words() const {
    QStringList rows;
    for (std::uint8_t p = 1; p <= ProcessorCount && shown; ++p) {
        QStringList lines;
        // The first entry with block 0 ends the list; paintEvent stops by the same rule, so words
        // and picture agree.
        for (std::uint8_t e = 1; e <= LineCount && machine.Caches[p][e].Block != 0; ++e) {
            lines << LineText(machine.Caches[p][e]);
        }
        rows << QStringLiteral("Процессор%1: %2")
                    .arg(p)
                    .arg(lines.isEmpty() ? QStringLiteral("пусто")
                                         : lines.join(QStringLiteral(", ")));
    }
    return rows.join(QStringLiteral(". "));
}

QSize CachesView::sizeHint() const {
    const QFontMetrics metrics(font());
    // «P4» and twelve lines of the widest, «M12».
    const int cell = metrics.horizontalAdvance(QStringLiteral("M12")) + 8;
    // The row height, font height plus 4, must match paintEvent's, or the last row is cut off.
    return {metrics.horizontalAdvance(QStringLiteral("P4 ")) + LineCount * cell,
            ProcessorCount * (metrics.height() + 4) + 2};
}

// Twelve lines of the widest, «M12», close together.
QSize CachesView::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    const int cell = metrics.horizontalAdvance(QStringLiteral("M12")) + 2;
    return {metrics.horizontalAdvance(QStringLiteral("P4")) + 3 + LineCount * cell,
            sizeHint().height()};
}

void CachesView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int row = metrics.height() + 4;
    const int name = metrics.horizontalAdvance(QStringLiteral("P4")) + 3;
    // Whole pixels only: with width 400, name 20 and twelve lines, a cell is 380 / 12 = 31, and 8
    // pixels stay empty at the right.
    const int cell = (width() - name) / LineCount;
    QFont bold = font();
    bold.setBold(true);
    for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
        const int top = (p - 1) * row;
        painter.setFont(bold);
        painter.setPen(ProcessorColour(p));
        painter.drawText(QRect(0, top, name, row), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("P%1").arg(p));
        // Without a shown step the processors' names are still drawn, but no lines.
        for (std::uint8_t e = 1; shown && e <= LineCount && machine.Caches[p][e].Block != 0; ++e) {
            const CacheLine& line = machine.Caches[p][e];
            const QRect box(name + (e - 1) * cell, top + 1, cell - 2, row - 2);
            // Block 0 frames nothing, as the loop ends before an entry with block 0.
            const bool framed = line.Block == block;
            painter.setPen(framed ? QPen(palette().color(QPalette::WindowText), 2)
                                  : QPen(palette().color(QPalette::Mid), 1));
            // Both sides a QBrush: Qt::NoBrush beside a QColor would become
            // the colour 0, black.
            painter.setBrush(framed ? QBrush(palette().color(QPalette::Base))
                                    : QBrush(Qt::NoBrush));
            // Inset by one pixel so that the frame's pen, 2 wide and centred on the outline, stays
            // inside the box.
            painter.drawRect(box.adjusted(1, 1, -1, -1));
            painter.setFont(framed ? bold : font());
            // Text takes the pen's colour, so the border's pen must be replaced first.
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(box, Qt::AlignCenter, LineText(line));
        }
    }
}
