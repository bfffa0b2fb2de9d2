// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Answers not yet saved are not lost without a word. Closing the exercise
// window, closing the main window (which ends the program and the exercise
// with it) and going back to the list ask «Сохранить ответы?» first; with
// nothing to lose they go ahead at once. The question waits without an event
// loop of its own, as a browser page needs.
#include "exercise_window.h"

#include "form1.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

#ifdef Q_OS_WASM
#include <emscripten/val.h>
#endif

void ExerciseWindow::SetUnsaved(bool answers) {
    unsaved = answers;
#ifdef Q_OS_WASM
    // The page asks before its tab is closed or left while this holds (start.js).
    emscripten::val page = emscripten::val::global("mesiPage");
    if (!page.isUndefined()) {
        page.set("unsavedAnswers", answers);
    }
#endif
}

void ExerciseWindow::AskToSaveThen(const std::function<void()>& then) {
    if (!unsaved) {
        then();
        return;
    }
    if (auto* asked = findChild<QMessageBox*>(QStringLiteral("SaveQuestion"))) {
        asked->raise();
        return;
    }
    auto* box = new QMessageBox(
        QMessageBox::Question, QStringLiteral("Упражнение"), QStringLiteral("Сохранить ответы?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("SaveQuestion"));
    box->setFont(font()); // a window of its own takes the application's font
    box->setInformativeText(
        QStringLiteral("Ответы упражнения «%1» ещё не сохранены; без сохранения они пропадут.")
            .arg(QString::fromStdString(exercise.Title)));
    // The program's own words, whether Qt's Russian texts are installed or not.
    box->button(QMessageBox::Save)->setText(QStringLiteral("Сохранить…"));
    box->button(QMessageBox::Discard)->setText(QStringLiteral("Не сохранять"));
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    box->setDefaultButton(QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this, box, then] {
        const QMessageBox::StandardButton chosen = box->standardButton(box->clickedButton());
        // The answer is acted on once the question's own signal is over: the
        // save's file dialog runs an event loop, in which Qt 6.8 may delete
        // the closed question while its signal is still being sent.
        QMetaObject::invokeMethod(
            this,
            [this, chosen, then] {
                // Back from the question, whatever the window manager makes active.
                activateWindow();
                switch (chosen) {
                case QMessageBox::Save:
                    SaveClick();
                    if (unsaved) {
                        return; // not saved after all: nothing is lost
                    }
                    break;
                case QMessageBox::Discard:
                    SetUnsaved(false);
                    break;
                default:
                    return;
                }
                then();
            },
            Qt::QueuedConnection);
    });
    raise();
    activateWindow();
    box->open();
}

void ExerciseWindow::closeEvent(QCloseEvent* event) {
    if (!unsaved) {
        event->accept();
        return;
    }
    event->ignore();
    AskToSaveThen([this] { close(); });
}

bool ExerciseWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &form && event->type() == QEvent::Close && unsaved && isVisible()) {
        event->ignore();
        AskToSaveThen([this] { form.close(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
