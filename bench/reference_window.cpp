// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor that Qt sets for the simulator's start-up: a bare window with the
// same forty controls (kinds, places, captions, font) and nothing else: no
// model, no handlers, no groups, no tab order.
#include "form1_layout.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

namespace {

// Makes the control a child of parent, which then owns and deletes it, so the returned pointer
// must not be deleted. The place is relative to that parent.
template <typename Control>
Control* Place(QWidget* parent, const QRect& place, const QString& caption = {}) {
    auto* control = new Control(parent);
    control->setGeometry(place);
    // These two classes have no setText, so the call has to be discarded at compile time; a plain
    // if would not build. A caption passed for them is ignored.
    if constexpr (!std::is_same_v<Control, QPlainTextEdit> && !std::is_same_v<Control, QFrame>) {
        control->setText(caption);
    }
    return control;
}

void PlaceMemo(QWidget* parent, const QRect& place, bool scrolls) {
    auto* memo = Place<QPlainTextEdit>(parent, place);
    const auto policy = scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    memo->setVerticalScrollBarPolicy(policy);
    memo->setHorizontalScrollBarPolicy(policy);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    // Set on the window alone: the controls inherit it as its children.
    window.setFont(font);
    window.move(FormLeft, FormTop);
    window.resize(FormOuterWidth, FormOuterHeight);

    int n = 0;
    for (const ProcessorPlace& processor : ProcessorPlaces) {
        Place<QRadioButton>(&window, processor.Button, QStringLiteral("Процессор%1").arg(++n));
    }
    for (const ProcessorPlace& processor : ProcessorPlaces) {
        PlaceMemo(&window, processor.StateMemo, false);
        PlaceMemo(&window, processor.StateMemo.translated(BlockMemoOffset, 0), false);
    }
    PlaceMemo(&window, HistoryPlace, true);
    // Nothing is connected to its timeout, so a tick costs only the event loop's wake-up. It
    // counts among the forty: with four processors, 4 + 8 + 1 + 1 + 1 + 8 + 1 + 12 + 1 + 3.
    auto* timer = new QTimer(&window);
    timer->setInterval(TickIntervalMs);
    timer->start();
    Place<QPushButton>(&window, ClearButtonPlace, QStringLiteral("Очистить кэш"));
    for (const ProcessorPlace& processor : ProcessorPlaces) {
        Place<QLabel>(&window, processor.StateLabel, QString::fromUtf8(StateLabelCaption));
        Place<QLabel>(&window, processor.BlockLabel, QString::fromUtf8(BlockLabelCaption));
    }
    Place<QLabel>(&window, MemoryLabelPlace, QString::fromUtf8(MemoryLabelCaption));
    // The byte is promoted to int in QString::number, so 12 gives the caption "12", not a
    // character.
    for (std::uint8_t n = 1; n <= 12; ++n) {
        Place<QPushButton>(&window, BlockButtonPlace(n), QString::number(n));
    }
    auto* panel = Place<QFrame>(&window, PanelPlace);
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The panel as parent keeps these three exclusive among themselves, apart from the processor
    // buttons, which are the window's children.
    Place<QRadioButton>(panel, ReadButtonPlace, QStringLiteral("Чтение из памяти"));
    Place<QRadioButton>(panel, WriteButtonPlace, QStringLiteral("Запись в память"));
    Place<QRadioButton>(panel, EvictButtonPlace, QStringLiteral("Удалить из кэш блок"));

    window.show();
    return QApplication::exec();
}
