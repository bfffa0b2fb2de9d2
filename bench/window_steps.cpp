// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_steps.h"

#include "form1.h"

#include "busy_countdown.h"
#include "cache_table.h"
#include "transfer_queue.h"

#include <QRadioButton>

#include <random>

void IdleModel() {
    ResetCaches();
    ResetTransferQueue();
    BusyTicks = 0;
}

// The radio buttons are set once, outside the loop, and stay put. The model is emptied before each
// click with the timing paused, so that every timed click starts from no line and no countdown and
// only the click is measured.
void ClickReadMiss(benchmark::State& state, TForm1* form) {
    form->RadioButton1->setChecked(true);
    form->rd->setChecked(true);
    for (auto _ : state) {
        state.PauseTiming();
        IdleModel();
        state.ResumeTiming();
        form->Button5Click();
    }
}

void RedrawTick(benchmark::State& state, TForm1* form) {
    for (auto _ : state) {
        // Set anew before each tick, as in the tick benchmark. The transfer queue is not touched
        // here, so the caller leaves it empty, or the tick would have a transfer to show.
        BusyTicks = AccessDelay;
        form->Timer1Timer();
    }
}

Lesson RandomSession(std::size_t steps) {
    // A fixed seed: mt19937 then gives the same numbers on every run, so the same count gives the
    // same lesson.
    std::mt19937 random(29);
    Lesson lesson;
    for (std::size_t i = 0; i < steps; ++i) {
        const auto processor = static_cast<std::uint8_t>(random() % ProcessorCount + 1);
        const unsigned kind = random() % 20;
        // Of the twenty values 0..7 read, 8..14 write and 15..19 remove: 40, 35 and 25 %.
        const std::uint8_t operation = kind < 8 ? opRead : kind < 15 ? opWrite : opEvict;
        const auto block = static_cast<std::uint8_t>(random() % 6 + 1);
        LessonItem item{};
        item.Kind = ItemKind::Step;
        item.Step = {processor, operation, block};
        lesson.Items.push_back(item);
    }
    return lesson;
}
