// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "diagram_start.h"

#include "diagram_window.h"

#include "form1.h"
#include "page_window.h"

std::unique_ptr<DiagramWindow> OpenDiagram(TForm1& form, const Lesson* lesson) {
    auto window = std::make_unique<DiagramWindow>(form);
    KeepWindowInPage(*window);
    if (lesson != nullptr) {
        form.TakeStepsAtOnce(*lesson);
    }
    // As the main window: in a browser show() would stretch it over the page.
    window->showNormal();
    return window;
}
