// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_start.h"

#include "exercise_window.h"
#include "page_window.h"

#include <QFileInfo>

std::unique_ptr<ExerciseWindow> OpenExercise(TForm1& form, const QString& path,
                                             const Lesson& lesson, const AnswerMarks& marks,
                                             const QString& title) {
    auto window = std::make_unique<ExerciseWindow>(form);
    KeepWindowInPage(*window);
    if (path.isEmpty()) {
        window->ShowChoice();
    } else if (marks.Variant) {
        window->PractiseVariant(lesson, title, marks);
    } else {
        window->Start(lesson, QFileInfo(path).completeBaseName());
    }
    // As the main window: in a browser show() would stretch it over the page.
    window->showNormal();
    window->activateWindow();
    return window;
}
