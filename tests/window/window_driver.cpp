// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_driver.h"

#include "form1.h"

#include "busy_countdown.h"
#include "cache_notation.h"
#include "embedded_font.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

// Opens the window for a test, plays scripted input on it and turns its memos back into text that
// can be compared. Input goes through real mouse clicks, while time passes through direct calls of
// the tick handler, so a script's result does not depend on the machine's speed. RunScript stops
// at the first step that fails and returns a message; its "#" steps read the caches through
// ShownCache.
bool OpenWindow(std::unique_ptr<TForm1>& form, Ticks ticks) {
    // The old window goes before the model is reset and the new one is built, so no two windows
    // share the model.
    form.reset();
    ResetModel();
    RegisterEmbeddedFont();
    form = std::make_unique<TForm1>();
    if (ticks == Ticks::ByHand) {
        // No events are processed between construction and this stop, so the timer cannot have
        // fired yet.
        form->Timer1->stop();
    }
    form->showNormal();
    // Offscreen at once; a window manager on a loaded machine may take seconds.
    return QTest::qWaitForWindowActive(form.get(), 20000);
}

QStringList HistoryLines(const TForm1& form) {
    return form.History->toPlainText().split('\n', Qt::SkipEmptyParts);
}

QString ShownCache(TForm1& form, int processor) {
    const QStringList letters =
        form.StateMemos()[processor - 1]->toPlainText().split('\n', Qt::SkipEmptyParts);
    const QStringList numbers =
        form.BlockMemos()[processor - 1]->toPlainText().split('\n', Qt::SkipEmptyParts);
    // A state without its block number cannot be paired. The mismatch is returned as text, which
    // then differs from the rows a script expects.
    if (letters.size() != numbers.size()) {
        return QStringLiteral("rows differ: %1 / %2").arg(letters.join(','), numbers.join(','));
    }
    QStringList rows;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        rows << letters[i] + numbers[i];
    }
    return rows.join(' ');
}

QString RunScript(TForm1& form, const QString& script) {
    QRadioButton* processors[] = {form.RadioButton1, form.RadioButton2, form.RadioButton3,
                                  form.RadioButton4};
    const auto buttons = form.BlockButtons();
    const QStringList steps = script.split(' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString& step = steps[i];
        const QString where = QStringLiteral("step %1 '%2': ").arg(i + 1).arg(step);
        const QString rest = step.mid(1);
        // For "@7=text" this takes the "7" before the sign. Text that is no number gives 0, which
        // the range checks below reject.
        const int number = rest.section('=', 0, 0).toInt();
        if (step == "R" || step == "W" || step == "X") {
            QRadioButton* operation = step == "R" ? form.rd : step == "W" ? form.wr : form.cl;
            QTest::mouseClick(operation, Qt::LeftButton);
        } else if (step == "C") {
            QTest::mouseClick(form.Button13, Qt::LeftButton);
        } else if (step[0] == 'P' && number >= 1 && number <= 4) {
            QTest::mouseClick(processors[number - 1], Qt::LeftButton);
        } else if (step[0] == 'B' && number >= 1 && number <= 12) {
            QTest::mouseClick(buttons[number - 1], Qt::LeftButton);
        } else if (step[0] == 'T' && number >= 1) {
            for (int tick = 0; tick < number; ++tick) {
                form.Timer1Timer();
            }
        } else if (step[0] == '@' && number >= 1 && number <= 12) {
            // Takes everything after the first "=", later ones included. Blanks are written as "_"
            // because the script itself is split at blanks.
            const QString expected = rest.section('=', 1).replace('_', ' ');
            if (buttons[number - 1]->text() != expected) {
                return where + "Button reads '" + buttons[number - 1]->text() + "'";
            }
        } else if (step[0] == '#' && number >= 1 && number <= 4) {
            const QString expected = rest.section('=', 1).replace('_', ' ');
            const QString shown = ShownCache(form, number);
            if (shown != expected) {
                return where + "memos show '" + shown + "'";
            }
        } else if (step.startsWith("busy=")) {
            if (BusyTicks != step.mid(5).toInt()) {
                return where + "BusyTicks is " + QString::number(BusyTicks);
            }
        } else {
            // Unknown steps and numbers out of range, such as "P5", "B0" or "T0", end here, so a
            // mistyped script fails instead of passing unnoticed.
            return where + "not a step";
        }
    }
    return {};
}
