// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The memory a session costs with the diagram window and without it: the real
// window, offscreen, carries out a random lesson of STEPS steps at once (as
// --diagram LESSON does), with a diagram window beside it or none, and prints
// its own peak resident size.
//   mesi_diagram_memory with|without STEPS
// Prints "diagram_memory.with_kib KIB" (or without_kib).
#include "diagram_window.h"
#include "window_steps.h"

#include "form1.h"

#include "lesson.h"

#include <QApplication>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char* argv[]) {
    if (argc != 3 || (std::strcmp(argv[1], "with") != 0 && std::strcmp(argv[1], "without") != 0)) {
        std::fprintf(stderr, "usage: mesi_diagram_memory with|without STEPS\n");
        return 2;
    }
    const bool with = std::strcmp(argv[1], "with") == 0;
    const std::size_t steps = std::strtoul(argv[2], nullptr, 10);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const Lesson lesson = RandomSession(steps);
    auto form = std::make_unique<TForm1>();
    form->show();
    std::unique_ptr<DiagramWindow> diagram;
    if (with) {
        diagram = std::make_unique<DiagramWindow>(*form);
        diagram->show();
    }
    QCoreApplication::processEvents();
    form->TakeStepsAtOnce(lesson);
    QCoreApplication::processEvents();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("diagram_memory.%s_kib %ld\n", with ? "with" : "without", usage.ru_maxrss);
    diagram.reset();
    form.reset();
    return 0;
}
