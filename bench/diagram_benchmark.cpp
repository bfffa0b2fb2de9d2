// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The state diagram's costs, through real windows offscreen: painting the
// diagram of a lit step at 1x and 2x; going to a step of a 100,000-step
// session, at random and at the step farthest from its checkpoint, with the
// repaint; and the main window's click (a read that misses) and redrawing
// tick with no diagram and with a diagram window following it, side by side.
#include "offscreen_benchmark.h"
#include "window_steps.h"

#include "diagram_layout.h"
#include "diagram_painter.h"
#include "diagram_view.h"
#include "diagram_window.h"
#include "step_light.h"

#include "lesson.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "machine.h"
#include "protocol.h"
#include "transfer_queue.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <random>

namespace {

constexpr std::size_t SessionSteps = 100000;

// Each a window of its own, which its main window owns and closes.
DiagramWindow* Following = nullptr; // following a window the click benchmarks click
DiagramWindow* Session = nullptr;   // over a session of SessionSteps steps

DiagramWindow* OpenBeside(TForm1& form) {
    auto* window = new DiagramWindow(form);
    window->setParent(&form, Qt::Window);
    window->show();
    return window;
}

// A read of a Modified copy: two arrows lit, a write-back and a read.
StepLight ReadOfAModifiedCopy() {
    Machine machine = StartingMachine(protocolMesi);
    machine.Caches[3][1] = {csModified, 5};
    StepLight light{};
    RunLitStep(machine, {1, opRead, 5}, light);
    return light;
}

// A step drawn on the screen as the diagram view draws it at a pixel ratio
// of 1 or 2: the unlit diagram, painted once, put down, and the step's light
// painted over it.
void Paint(benchmark::State& state, double scale) {
    const DiagramLayout& layout =
        Session->findChild<DiagramView*>(QStringLiteral("View"))->Layout();
    const StepLight light = ReadOfAModifiedCopy();
    const QSize pixels = (layout.Size * scale).toSize();
    QImage unlit(pixels, QImage::Format_RGB32);
    unlit.setDevicePixelRatio(scale);
    unlit.fill(Qt::white);
    {
        QPainter painter(&unlit);
        PaintUnlit(painter, layout);
    }
    QImage screen(pixels, QImage::Format_RGB32);
    screen.setDevicePixelRatio(scale);
    for (auto _ : state) {
        QPainter painter(&screen);
        painter.drawImage(QPointF(0, 0), unlit);
        PaintLitOver(painter, layout, light);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}

// The whole picture painted afresh, as saving it paints it.
void PaintWhole(benchmark::State& state, double scale) {
    const DiagramLayout& layout =
        Session->findChild<DiagramView*>(QStringLiteral("View"))->Layout();
    const StepLight light = ReadOfAModifiedCopy();
    QImage image((layout.Size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    for (auto _ : state) {
        QPainter painter(&image);
        PaintDiagram(painter, layout, &light);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Goes to the steps in turn, each with its repaint.
void GoTo(benchmark::State& state, bool farthest) {
    std::mt19937 random(7);
    for (auto _ : state) {
        // The last step before a checkpoint replays the most.
        const std::size_t number =
            farthest ? (random() % (SessionSteps / 32 - 1) + 1) * 32 : random() % SessionSteps + 1;
        Session->GoTo(number);
        DeliverPendingEvents();
    }
}

} // namespace

void RegisterBenchmarks() {
    TForm1& plain = MakeShownWindow();
    TForm1& followed = MakeShownWindow();
    Following = OpenBeside(followed);
    TForm1& sessionWindow = MakeShownWindow();
    Session = OpenBeside(sessionWindow);
    IdleModel();
    sessionWindow.TakeStepsAtOnce(RandomSession(SessionSteps));
    DeliverPendingEvents();
    QCoreApplication::processEvents();
    IdleModel();
    benchmark::RegisterBenchmark("diagram_paint/1x", Paint, 1.0)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("diagram_paint/2x", Paint, 2.0)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("diagram_picture/1x", PaintWhole, 1.0)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("diagram_picture/2x", PaintWhole, 2.0)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("diagram_goto/random", GoTo, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("diagram_goto/farthest", GoTo, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("diagram_click/closed", ClickReadMiss, &plain)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("diagram_click/open", ClickReadMiss, &followed)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("diagram_tick_redraw/closed", RedrawTick, &plain)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("diagram_tick_redraw/open", RedrawTick, &followed)
        ->Unit(benchmark::kMicrosecond);
}
