// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What --record adds to a click and to a tick, through the real window
// offscreen: the same click (a read that misses, so the model, the history
// and the recorder all act) and the same redrawing tick, with no recorder and
// with one writing to a file.
#include "offscreen_benchmark.h"

#include "session_recorder.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "transfer_queue.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>

#include <memory>

namespace {

QTemporaryDir* Folder = nullptr;
std::unique_ptr<SessionRecorder> Recorder;

void Idle() {
    ResetCaches();
    ResetTransferQueue();
    BusyTicks = 0;
}

// The read of block 5 by processor 1, on an empty model: a miss.
void Click(benchmark::State& state, TForm1* form) {
    form->RadioButton1->setChecked(true);
    form->rd->setChecked(true);
    for (auto _ : state) {
        state.PauseTiming();
        Idle();
        state.ResumeTiming();
        form->Button5Click();
    }
}

// The tick that ends a busy period and redraws the caches.
void RedrawTick(benchmark::State& state, TForm1* form) {
    for (auto _ : state) {
        BusyTicks = AccessDelay;
        form->Timer1Timer();
    }
}

} // namespace

void RegisterBenchmarks() {
    TForm1& plain = MakeShownWindow();
    TForm1& recorded = MakeShownWindow();
    static QTemporaryDir folder;
    Folder = &folder;
    QString error;
    Recorder = SessionRecorder::Create(folder.filePath(QStringLiteral("session.mesi")), error);
    Recorder->Attach(recorded);
    benchmark::RegisterBenchmark("click/plain", Click, &plain)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("click/recorded", Click, &recorded)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("tick_redraw/plain", RedrawTick, &plain)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("tick_redraw/recorded", RedrawTick, &recorded)
        ->Unit(benchmark::kMicrosecond);
}
