// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "offscreen_benchmark.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <vector>

namespace {

// Destroyed before the application object, as Qt requires.
std::vector<std::unique_ptr<TForm1>> Windows;

} // namespace

TForm1& MakeShownWindow() {
    TForm1& window = *Windows.emplace_back(std::make_unique<TForm1>());
    window.Timer1->stop();
    window.show();
    // The platform reports the window exposed through the event loop; only then
    // do changes repaint.
    for (int i = 0; i < 100 && !window.windowHandle()->isExposed(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    DeliverPendingEvents();
    return window;
}

void DeliverPendingEvents() {
    QCoreApplication::sendPostedEvents();
}

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The windows need no screen here; they still paint, into memory.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    RegisterBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Windows.clear();
    return 0;
}
