// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exercise_driver.h"

#include "window_driver.h"

#include "lesson_reader.h"

#include "busy_countdown.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

bool OpenExercise(ExerciseFixture& fixture) {
    fixture.Window.reset();
    if (!OpenWindow(fixture.Form)) {
        return false;
    }
    fixture.Window = std::make_unique<ExerciseWindow>(*fixture.Form);
    fixture.Window->show();
    return QTest::qWaitForWindowExposed(fixture.Window.get());
}

bool ReadLessonText(const QString& text, Lesson& lesson, QString& error) {
    const QByteArray bytes = text.toUtf8();
    LessonError fault;
    if (ReadLesson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                   lesson, fault)) {
        return true;
    }
    error = QStringLiteral("%1:%2: %3")
                .arg(fault.Line)
                .arg(fault.Column)
                .arg(QString::fromStdString(fault.Message));
    return false;
}

bool TickUntilMarked(ExerciseFixture& fixture) {
    for (int tick = 0; tick < 400; ++tick) {
        QCoreApplication::processEvents();
        if (fixture.Window->NextButton->isEnabled()) {
            return true;
        }
        fixture.Form->Timer1Timer();
    }
    return fixture.Window->NextButton->isEnabled();
}

void ChooseByMouse(ExerciseWindow& window, const QString& answer) {
    const QStringList choices = answer.split(' ', Qt::SkipEmptyParts);
    for (std::uint8_t p = 0; p < ProcessorCount && p < choices.size(); ++p) {
        for (std::size_t c = 0; c < std::size(ChoiceStates); ++c) {
            const QString caption = QString::fromUtf8(ChoiceStates[c].Caption);
            if (caption == choices[p] || (choices[p] == "-" && ChoiceStates[c].State == csEmpty)) {
                QTest::mouseClick(window.StateChoices[p][c], Qt::LeftButton);
            }
        }
    }
    if (choices.size() > ProcessorCount) {
        QTest::mouseClick(choices[ProcessorCount] == "y" ? window.WriteBackYes : window.WriteBackNo,
                          Qt::LeftButton);
    }
}

QString Marks(const ExerciseWindow& window) {
    QString marks;
    for (const QLabel* mark : window.StateMarks) {
        marks += mark->text() == QStringLiteral("верно") ? '+' : '-';
    }
    marks += window.WriteBackMark->text() == QStringLiteral("верно") ? '+' : '-';
    return marks;
}
