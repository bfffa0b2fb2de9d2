// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The pace of the real window's timer on a real (virtual) screen: builds the
// window, shows it, clicks a block button now and then as a student would, so
// that ticks show transfers and redraw too, and records the time of every tick
// of Timer1 for the run's length.
//
//   mesi_tick_pace [SECONDS]     (default 10; needs a display, e.g. Xvfb)
//
// Prints "tick_pace.mean_ms VALUE", "tick_pace.within_pct VALUE" and the like.
#include "form1.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FastestMs = 10;
constexpr double SlowestMs = 16;
constexpr int ClickEveryMs = 400;

// The next of a fixed round of clicks: every processor, reads and writes,
// blocks spread so that misses, shared copies and write-backs come up.
void ClickNext(TForm1& window, int step) {
    QRadioButton* processors[] = {window.RadioButton1, window.RadioButton2, window.RadioButton3,
                                  window.RadioButton4};
    processors[step % 4]->click();
    (step % 3 == 2 ? window.wr : window.rd)->click();
    window.BlockButtons()[(step * 5) % BlockCount]->click();
}

} // namespace

int main(int argc, char* argv[]) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    QApplication application(argc, argv);
    TForm1 window;

    std::vector<Clock::time_point> ticks;
    ticks.reserve(static_cast<std::size_t>(seconds) * 1000);
    QObject::connect(window.Timer1, &QTimer::timeout, [&ticks] { ticks.push_back(Clock::now()); });

    int step = 0;
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] { ClickNext(window, step++); });
    clicker.start(ClickEveryMs);
    // Precise: a coarse timer, Qt's default for long ones, may end the run 5 % late.
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &application, &QCoreApplication::quit);

    window.show();
    QApplication::exec();

    std::vector<double> periods;
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        periods.push_back(
            std::chrono::duration<double, std::milli>(ticks[i] - ticks[i - 1]).count());
    }
    if (periods.empty()) {
        std::fprintf(stderr, "the timer did not tick\n");
        return 1;
    }
    double total = 0;
    std::size_t within = 0;
    for (const double period : periods) {
        total += period;
        within += period >= FastestMs && period <= SlowestMs ? 1 : 0;
    }
    const auto [fastest, slowest] = std::minmax_element(periods.begin(), periods.end());
    std::printf("tick_pace.seconds %d\n", seconds);
    std::printf("tick_pace.periods %zu\n", periods.size());
    std::printf("tick_pace.clicks %d\n", step);
    std::printf("tick_pace.mean_ms %.3f\n", total / static_cast<double>(periods.size()));
    std::printf("tick_pace.within_pct %.1f\n",
                100.0 * static_cast<double>(within) / static_cast<double>(periods.size()));
    std::printf("tick_pace.min_ms %.3f\n", *fastest);
    std::printf("tick_pace.max_ms %.3f\n", *slowest);
    return 0;
}
