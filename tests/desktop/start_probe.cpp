// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into the program as built, on the tests' desktop: the program
// starts by its own main, and once the window manager has framed its window,
// this checks what that start-up set: Qt's Russian texts, the class that menu
// entries and docks know the window by, the window at its place. It prints
// each check and ends the program, with 0 when all hold. It hooks in as the
// application object is built, as the valgrind stage's helper does.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

int failures = 0;

void Check(bool ok, const QString& what) {
    std::fprintf(stderr, "%s %s\n", ok ? "ok  " : "FAIL", qPrintable(what));
    failures += ok ? 0 : 1;
}

bool HasCyrillic(const QString& text) {
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Cyrillic) {
            return true;
        }
    }
    return false;
}

QWidget* FramedWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("Form1") && window->isVisible() &&
            window->frameGeometry().size() == QSize(631, 479) &&
            window->frameGeometry().size() != window->size()) {
            return window;
        }
    }
    return nullptr;
}

void CheckStart(QWidget& window) {
    auto* history = window.findChild<QPlainTextEdit*>(QStringLiteral("History"));
    Check(history != nullptr, "the window has its history");
    if (history != nullptr) {
        const std::unique_ptr<QMenu> menu(history->createStandardContextMenu());
        QStringList texts;
        bool russian = true;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                texts << action->text();
                russian = russian && HasCyrillic(action->text());
            }
        }
        Check(russian && !texts.isEmpty(),
              "the history's context menu in Russian: " + texts.join(QStringLiteral(", ")));
    }
    Check(QCoreApplication::applicationName() == QLatin1String("mesi-simulator"),
          "the window's class: " + QCoreApplication::applicationName());
    Check(QGuiApplication::desktopFileName() == QLatin1String("io.github.mesi_simulator.simulator"),
          "the menu entry: " + QGuiApplication::desktopFileName());
    const QRect frame = window.frameGeometry();
    Check(frame == QRect(77, 78, 631, 479), QStringLiteral("framed at its place: %1,%2 %3x%4")
                                                .arg(frame.x())
                                                .arg(frame.y())
                                                .arg(frame.width())
                                                .arg(frame.height()));
    Check(window.windowTitle() == QLatin1String("Form1"), "titled " + window.windowTitle());
}

void Probe() {
    // What the program starts, a sanitizer's symbolizer say, runs without it.
    qunsetenv("LD_PRELOAD");
    auto* clock = new QElapsedTimer;
    clock->start();
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, [poll, clock] {
        QWidget* window = FramedWindow();
        if (window == nullptr && clock->elapsed() < 30000) {
            return;
        }
        poll->stop();
        delete clock;
        Check(window != nullptr, "the window was framed within 30 s");
        if (window != nullptr) {
            CheckStart(*window);
        }
        QCoreApplication::exit(failures == 0 ? 0 : 1);
    });
    poll->start(50);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Probe)
