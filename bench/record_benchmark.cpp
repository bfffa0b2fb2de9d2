// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What --record adds to a click and to a tick, through the real window
// offscreen: the same click (a read that misses, so the model, the history
// and the recorder all act) and the same redrawing tick, with no recorder and
// with one writing to a file.
#include "offscreen_benchmark.h"
#include "window_steps.h"

#include "session_recorder.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

QTemporaryDir* Folder = nullptr;
std::unique_ptr<SessionRecorder> Recorder;

} // namespace

void RegisterBenchmarks() {
    TForm1& plain = MakeShownWindow();
    TForm1& recorded = MakeShownWindow();
    static QTemporaryDir folder;
    Folder = &folder;
    QString error;
    Recorder = SessionRecorder::Create(folder.filePath(QStringLiteral("session.mesi")), error);
    Recorder->Attach(recorded);
    benchmark::RegisterBenchmark("click/plain", ClickReadMiss, &plain)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("click/recorded", ClickReadMiss, &recorded)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("tick_redraw/plain", RedrawTick, &plain)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("tick_redraw/recorded", RedrawTick, &recorded)
        ->Unit(benchmark::kMicrosecond);
}
