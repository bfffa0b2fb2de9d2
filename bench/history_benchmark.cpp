// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The cost of appending one line to the history through the window's own path
// (AppendHistory), with the history already holding 100, 10,000 and 100,000
// lines. Each size has a window of its own, filled once, so that the sizes can
// be interleaved; the benchmark points Form1, through which the model reaches
// the window, at the one it measures. After each timed append the line is
// taken away again, untimed, so the size stays as named.
#include "offscreen_benchmark.h"

#include "window_port.h"

#include <benchmark/benchmark.h>

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <chrono>
#include <string>
#include <string_view>

namespace {

// The longest kind of sentence the history gets.
constexpr std::string_view Sentence =
    "Из кэша процессора1 блок №5 записан в ОП, а из ОП записан в кэш процессора2";

constexpr int HistorySizes[] = {100, 10'000, 100'000};

void FillHistory(QPlainTextEdit& history, int lines) {
    const QString sentence = QString::fromUtf8(Sentence.data(), Sentence.size());
    QString text;
    text.reserve(lines * (sentence.size() + 1));
    for (int i = 0; i < lines; ++i) {
        if (i > 0) {
            text += QLatin1Char('\n');
        }
        text += sentence;
    }
    history.setPlainText(text);
    // As after an hour of clicking: the view follows the last line.
    QScrollBar* bar = history.verticalScrollBar();
    bar->setValue(bar->maximum());
    DeliverPendingEvents();
}

void RemoveLastLine(QPlainTextEdit& history) {
    QTextCursor cursor(history.document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void AppendLine(benchmark::State& state, TForm1* window, bool repaint) {
    Form1 = window;
    QPlainTextEdit& history = *window->History;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        AppendHistory(Sentence);
        if (repaint) {
            DeliverPendingEvents();
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        RemoveLastLine(history);
        DeliverPendingEvents();
    }
    state.counters["lines"] = history.blockCount();
}

} // namespace

void RegisterBenchmarks() {
    for (const int lines : HistorySizes) {
        TForm1& window = MakeShownWindow();
        FillHistory(*window.History, lines);
        const std::string name = "history_append/" + std::to_string(lines);
        benchmark::RegisterBenchmark((name + "/handler").c_str(), AppendLine, &window, false)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/repainted").c_str(), AppendLine, &window, true)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}
