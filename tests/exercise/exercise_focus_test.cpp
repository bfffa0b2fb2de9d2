// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard's focus in the exercise window: on a choice as a step opens,
// its ring drawn at once; on nothing a screen reader cannot name; and Enter,
// pressed quickly or held, never checks a step the student has not seen.
#include "exercise_driver.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QtTest>

class ExerciseFocusTest : public QObject {
    Q_OBJECT

    ExerciseFixture fixture;

    void StartLesson(const QString& text) {
        Lesson lesson;
        QString error;
        QVERIFY2(ReadLessonText(text, lesson, error), qPrintable(error));
        fixture.Window->Start(lesson, QStringLiteral("Проба"));
    }

    // Enter as the window system delivers keys typed quickly: queued behind
    // each other, ahead of the frame that the first one asks for.
    void QueueEnter(bool autoRepeat = false) {
        QWindow* window = fixture.Window->windowHandle();
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return,
                                                          Qt::NoModifier, QString(), autoRepeat));
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return,
                                                          Qt::NoModifier, QString(), autoRepeat));
    }

    // Every widget of the window that can take the focus, with no Russian name.
    QStringList Unnamed() const {
        const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
        QStringList unnamed;
        for (QWidget* widget : fixture.Window->findChildren<QWidget*>()) {
            if (widget->focusPolicy() == Qt::NoFocus ||
                !widget->isVisibleTo(fixture.Window.get())) {
                continue;
            }
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
            const QString name = face != nullptr ? face->text(QAccessible::Name) : QString();
            if (!name.contains(cyrillic)) {
                unnamed << widget->objectName() + QStringLiteral(" «") + name + QStringLiteral("»");
            }
        }
        return unnamed;
    }

    // The stops Tab goes round, each focused once, with its accessible name.
    QStringList TabRound() {
        QStringList names;
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(fixture.Window->windowHandle(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            QAccessibleInterface* face =
                focused != nullptr ? QAccessible::queryAccessibleInterface(focused) : nullptr;
            const QString name = face != nullptr ? face->text(QAccessible::Name) : QString();
            if (!names.isEmpty() && names.constFirst() == name) {
                break;
            }
            names << name;
        }
        return names;
    }

  private slots:
    void init() { QVERIFY(OpenExercise(fixture)); }
    void cleanup() {
        fixture.Window.reset();
        fixture.Form.reset();
    }

    // As a step opens, the focus is on processor 1's choice and its ring is
    // drawn: the focused choice looks unlike the same choice unfocused.
    void theFocusRingShowsAsAStepOpens() {
        StartLesson("1 read 5");
        ExerciseWindow& window = *fixture.Window;
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // «нет», as the caches start.
        QRadioButton* focused = window.StateChoices[0][ExerciseWindow::ChoiceCount - 1];
        QRadioButton* twin = window.StateChoices[1][ExerciseWindow::ChoiceCount - 1];
        QTRY_COMPARE(QApplication::focusWidget(), focused);
        QVERIFY(twin->isChecked());
        QCOMPARE(focused->size(), twin->size());
        QVERIFY2(focused->grab().toImage() != twin->grab().toImage(), "no focus ring drawn");
    }

    // Check, next, check, typed faster than the window draws: the second
    // check is dropped, for the step it would check has not been shown.
    void enterTwiceBeforeTheFrameChecksNothing() {
        StartLesson("1 read 5\n1 read 5");
        ExerciseWindow& window = *fixture.Window;
        QTest::mouseClick(window.CheckButton, Qt::LeftButton);
        QVERIFY(TickUntilMarked(fixture));
        QueueEnter(); // «Дальше»
        QueueEnter(); // «Проверить» on the step not yet drawn
        QCoreApplication::sendPostedEvents(window.windowHandle(), QEvent::KeyPress);
        QCoreApplication::sendPostedEvents(window.windowHandle(), QEvent::KeyRelease);
        QCoreApplication::sendPostedEvents(window.windowHandle());
        QCOMPARE(window.StepNumberLabel->text(), QStringLiteral("Шаг 2 из 2"));
        QVERIFY(!window.Current().Steps[1].Checked);
        QVERIFY(window.PromptLabel->text().isEmpty());
        QVERIFY(window.CheckButton->isEnabled());
        // Once drawn, Enter checks it.
        QTest::qWait(50);
        QTest::keyClick(window.windowHandle(), Qt::Key_Return);
        QCOMPARE(window.PromptLabel->text(), QStringLiteral("Главное окно выполняет шаг…"));
        QVERIFY(TickUntilMarked(fixture));
        QVERIFY(window.Current().Steps[1].Checked);
    }

    // Enter held down: its repeats go on to no step and check none.
    void enterHeldDownDoesNotRepeat() {
        StartLesson("1 read 5\n1 read 5");
        ExerciseWindow& window = *fixture.Window;
        QTest::mouseClick(window.CheckButton, Qt::LeftButton);
        QVERIFY(TickUntilMarked(fixture));
        for (int i = 0; i < 3; ++i) {
            QueueEnter(true);
        }
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QCOMPARE(window.StepNumberLabel->text(), QStringLiteral("Шаг 1 из 2"));
        QTest::keyClick(window.windowHandle(), Qt::Key_Return);
        QCOMPARE(window.StepNumberLabel->text(), QStringLiteral("Шаг 2 из 2"));
    }

    // Whatever the page shows, everything that can take the focus has a
    // Russian name, and the keyboard's round reaches only such things.
    void everythingFocusableHasARussianName() {
        ExerciseWindow& window = *fixture.Window;
        window.ShowChoice();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY2(Unnamed().isEmpty(), qPrintable(Unnamed().join(", ")));
        QCOMPARE(TabRound(), QStringList({"Начать упражнение", "Упражнения"}));

        StartLesson("1 read 5");
        QVERIFY2(Unnamed().isEmpty(), qPrintable(Unnamed().join(", ")));
        // Empty, the feedback's labels take no focus.
        for (const QLabel* label : {window.PromptLabel, window.HistoryLabel, window.ReasonLabel}) {
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(TabRound(),
                 QStringList({"Процессор2: нет строки блока", "Процессор3: нет строки блока",
                              "Процессор4: нет строки блока", "Запись из кэша в ОП: нет",
                              "Проверить ответ", "К списку упражнений",
                              "Процессор1: нет строки блока"}));

        ChooseByMouse(window, "E - - - n");
        QTest::mouseClick(window.CheckButton, Qt::LeftButton);
        QVERIFY(TickUntilMarked(fixture));
        QVERIFY2(Unnamed().isEmpty(), qPrintable(Unnamed().join(", ")));
        QVERIFY(window.ReasonLabel->focusPolicy() != Qt::NoFocus);

        QTest::mouseClick(window.NextButton, Qt::LeftButton);
        QCOMPARE(window.Pages->currentWidget(), window.SummaryPage);
        QVERIFY2(Unnamed().isEmpty(), qPrintable(Unnamed().join(", ")));

        Lesson empty;
        window.Start(empty, QStringLiteral("пустой"));
        QCOMPARE(window.Pages->currentWidget(), window.EmptyPage);
        QVERIFY2(Unnamed().isEmpty(), qPrintable(Unnamed().join(", ")));
        QVERIFY(window.EmptyBackButton->isVisibleTo(&window));
    }
};

QTEST_MAIN(ExerciseFocusTest)
#include "exercise_focus_test.moc"
