// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The exercise window beside the real main window: each kind of step answered
// right and wrong, the marks, the reason and the score; the end, saving and
// re-checking the saved answers; a lesson with nothing to practise.
#include "exercise_driver.h"

#include "lesson_reader.h"
#include "step_effect.h"

#include "protocol.h"

#include "announcer.h"
#include "window_driver.h"

#include "busy_countdown.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

// Plays the student against two live windows: a lesson is started from text, choices and buttons
// are clicked by mouse, and the main window is ticked by hand until the step has been drawn and
// marked. What is then compared is what the student would see or hear: labels, marks, the main
// window's history and the phrases meant for a screen reader. Where a test has many cases, a _data
// slot fills the rows for the slot of the same name. Both windows are opened before each test and
// destroyed after it, so no test depends on widgets another left behind.
class ExerciseWindowTest : public QObject {
    Q_OBJECT

    ExerciseFixture fixture;

    // A QVERIFY2 that fails here records the failure and returns from this helper only, so Start
    // is skipped and the caller runs on. The title is fixed because offersTheProtocolsStates
    // expects it in the window's heading.
    void StartLesson(const QString& text) {
        Lesson lesson;
        QString error;
        QVERIFY2(ReadLessonText(text, lesson, error), qPrintable(error));
        fixture.Window->Start(lesson, QStringLiteral("Проба"));
    }

    // Answers each step by mouse, checks it and ticks it to its marks.
    void AnswerAll(const QStringList& answers) {
        for (qsizetype i = 0; i < answers.size(); ++i) {
            ExerciseWindow& window = *fixture.Window;
            QCOMPARE(window.Pages->currentWidget(), window.StepPage);
            ChooseByMouse(window, answers[i]);
            QTest::mouseClick(window.CheckButton, Qt::LeftButton);
            QVERIFY2(TickUntilMarked(fixture), qPrintable(answers[i]));
            // «Дальше» is not clicked after the last answer, so its marks, reason and score are
            // still on the page when the caller compares them.
            if (i + 1 < answers.size()) {
                QTest::mouseClick(window.NextButton, Qt::LeftButton);
            }
        }
    }

  private slots:
    void init() { QVERIFY(OpenExercise(fixture)); }
    void cleanup() {
        // The exercise window is constructed from the main window, so it goes first, while what it
        // refers to still exists.
        fixture.Window.reset();
        fixture.Form.reset();
    }

    void everyControlHasARussianName() {
        ExerciseWindow& window = *fixture.Window;
        const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
        // The search covers all four pages, though one at a time is on show: findChildren ignores
        // visibility, so controls hidden at the start are checked too.
        for (QWidget* page :
             {window.ChoicePage, window.StepPage, window.EmptyPage, window.SummaryPage}) {
            for (QWidget* control : page->findChildren<QWidget*>()) {
                if (qobject_cast<QAbstractButton*>(control) == nullptr &&
                    qobject_cast<QListWidget*>(control) == nullptr) {
                    continue;
                }
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
                QVERIFY(face != nullptr);
                const QString name = face->text(QAccessible::Name);
                QVERIFY2(name.contains(cyrillic), qPrintable(control->objectName() + ": " + name));
            }
        }
    }

    // The step is said, and kept as the window's description, which a screen
    // reader says as the window becomes active (at the exercise's opening).
    // The marks go with the focus to «Дальше», as its description: a screen
    // reader says them as the focus lands, where an announcement next to the
    // move may be cut off; with the window in the background, they are said.
    void theScreenReaderHearsStepMarksReasonAndScore_data() {
        QTest::addColumn<bool>("background");
        QTest::newRow("the exercise active") << false;
        QTest::newRow("the main window active") << true;
    }

    void theScreenReaderHearsStepMarksReasonAndScore() {
        QFETCH(bool, background);
        ExerciseWindow& window = *fixture.Window;
        QWidget& active = background ? static_cast<QWidget&>(*fixture.Form) : window;
        // The spy listens to the main window's announcer, which carries the exercise's phrases as
        // well, and is set up before the lesson starts so that the first step is caught.
        QSignalSpy heard(FindAnnouncer(fixture.Form.get()), &Announcer::Announced);
        StartLesson("1 write 5\n2 read 5");
        // Activated once the step is on show: in a browser, the focus moving
        // to the step's choices activates the exercise, as the student's own
        // click on «Начать» would.
        active.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&active));
        const QString step =
            QStringLiteral("Шаг 1 из 2. Процессор1 записывает в блок 5. Что окажется в "
                           "кэшах после этого шага? Сейчас отмечено их текущее "
                           "состояние.");
        QVERIFY(!heard.isEmpty());
        QCOMPARE(heard.last().at(0).toString(), step);
        QCOMPARE(window.accessibleDescription(), step);
        // The first answer is right. The second should be "S S - - y", so processor 1 and the
        // write-back are the two errors spelled out below, and the score is 1 of 2.
        AnswerAll({"M - - - n", "M S - - n"});
        const QString marks =
            QStringLiteral("Есть ошибки. Процессор1 неверно, правильно S, процессор2 верно, "
                           "процессор3 верно, процессор4 верно, запись из кэша в ОП неверно, "
                           "правильно да. ") +
            window.ReasonLabel->text().mid(QStringLiteral("Правило: ").size()) +
            QStringLiteral(" Верно 1 из 2.");
        QCOMPARE(window.NextButton->accessibleDescription(),
                 marks + QStringLiteral(" К следующему шагу; клавиша Enter"));
        // One comparison serves both rows: in the background the last phrase announced must be the
        // marks, and with the exercise active it must be something else, as the marks then reach
        // the reader through the button's description.
        QCOMPARE(heard.last().at(0).toString() == marks, background);
        if (!background) {
            QCOMPARE(QApplication::focusWidget(), window.NextButton);
        }
    }

    // The first step, said as an exercise starts before its window has been
    // active (Orca 48 loses that phrase), is said once more as the window
    // first becomes active; later activations say nothing again.
    void theFirstStepIsSaidAgainAsTheWindowFirstBecomesActive() {
        // The window opened by init may already have been active, so a new one takes its place. It
        // is constructed before the old one is destroyed, and the main window, whose announcer is
        // spied on, stays the same.
        fixture.Window = std::make_unique<ExerciseWindow>(*fixture.Form);
        QSignalSpy heard(FindAnnouncer(fixture.Form.get()), &Announcer::Announced);
        StartLesson("1 read 5");
        const QString step = fixture.Window->accessibleDescription();
        QVERIFY(step.startsWith(QStringLiteral("Шаг 1 из 1. Процессор1 читает блок 5.")));
        QCOMPARE(heard.size(), 1);
        fixture.Window->showNormal();
        fixture.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fixture.Window.get()));
        QTRY_COMPARE(heard.size(), 2);
        QCOMPARE(heard.last().at(0).toString(), step);
        fixture.Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fixture.Form.get()));
        fixture.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fixture.Window.get()));
        // The absence of a phrase cannot be waited for, so a stray one is given a short time to
        // arrive before the count is read again.
        QTest::qWait(50);
        QCOMPARE(heard.size(), 2);
    }

    void eachKindOfStep_data() {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QStringList>("answers"); // one a step; the last is the one marked
        QTest::addColumn<QString>("marks");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("score");

        // Marks run from processor 1 to 4, then the write-back. History and reason are shared by
        // the right and wrong rows of a step, since they tell what the step did; the answer, marks
        // and score are what differ.
        const QString missToE = "Других действительных копий нет, поэтому процессор1 читает блок "
                                "из ОП; его единственная копия — E";
        QTest::newRow("read miss to E, right")
            << "1 read 5" << QStringList{"E - - - n"} << "+++++"
            << "В кэш процессора1 записан блок №5" << missToE << "Верно 1 из 1";
        // S stands against the true E, so only the first mark is "-". One miss fails the whole
        // step, hence 0 of 1.
        QTest::newRow("read miss to E, wrong")
            << "1 read 5" << QStringList{"S - - - n"} << "-++++"
            << "В кэш процессора1 записан блок №5" << missToE << "Верно 0 из 1";

        const QString missToS = "Блок есть в другом кэше в E или S: процессор2 читает его из ОП, "
                                "и все копии становятся S";
        QTest::newRow("read miss to S, right")
            << "1 read 5\n2 read 5" << QStringList{"E - - - n", "S S - - n"} << "+++++"
            << "В кэш процессора2 записан блок №5" << missToS << "Верно 2 из 2";
        QTest::newRow("read miss to S, wrong")
            << "1 read 5\n2 read 5" << QStringList{"E - - - n", "E S - - n"} << "-++++"
            << "В кэш процессора2 записан блок №5" << missToS << "Верно 1 из 2";

        const QString dirtyRead = "Блок был в M у процессора1: процессор1 сначала записывает блок "
                                  "в ОП, и обе копии становятся S";
        const QString flushRead =
            "Из кэша процессора1 блок №5 записан в ОП, а из ОП записан в кэш процессора2";
        QTest::newRow("read of a Modified copy, right")
            << "1 write 5\n2 read 5" << QStringList{"M - - - n", "S S - - y"} << "+++++"
            << flushRead << dirtyRead << "Верно 2 из 2";
        // The true answer is "S S - - y". Leaving processor 1 in M and expecting no write-back are
        // two misses, the first and fifth marks.
        QTest::newRow("read of a Modified copy, wrong")
            << "1 write 5\n2 read 5" << QStringList{"M - - - n", "M S - - n"} << "-+++-"
            << flushRead << dirtyRead << "Верно 1 из 2";

        const QString upgrade = "Блок был в S у процессора1: другие копии становятся I, его "
                                "копия — M; данные по шине не передаются";
        QTest::newRow("write hit on S, right")
            << "1 read 5\n2 read 5\n1 write 5" << QStringList{"E - - - n", "S S - - n", "M I - - n"}
            << "+++++"
            << "В кэше процессора1 модифицирован блок №5" << upgrade << "Верно 3 из 3";
        QTest::newRow("write hit on S, wrong")
            << "1 read 5\n2 read 5\n1 write 5" << QStringList{"E - - - n", "S S - - n", "M S - - n"}
            << "+-+++"
            << "В кэше процессора1 модифицирован блок №5" << upgrade << "Верно 2 из 3";

        const QString dirtyWrite = "Блок был в M у процессора1: процессор1 сначала записывает "
                                   "блок в ОП, его копия — I, а копия процессора2 — M";
        const QString flushWrite = "Из кэша процессора1 блок №5 записан в ОП, а из ОП в кэш "
                                   "процессора2 и модифицирован там";
        QTest::newRow("write miss over a Modified copy, right")
            << "1 write 5\n2 write 5" << QStringList{"M - - - n", "I M - - y"} << "+++++"
            << flushWrite << dirtyWrite << "Верно 2 из 2";
        // «нет» is not accepted for I: processor 1 still holds the line, only invalid, so "-"
        // misses against "I", and "n" misses against the write-back.
        QTest::newRow("write miss over a Modified copy, wrong")
            << "1 write 5\n2 write 5" << QStringList{"M - - - n", "- M - - n"} << "-+++-"
            << flushWrite << dirtyWrite << "Верно 1 из 2";

        const QString lastTwo = "Блок был в S у процессора1 и ещё в одном кэше: та копия "
                                "остаётся единственной и становится E";
        QTest::newRow("eviction of the last two Shared copies, right")
            << "1 read 5\n2 read 5\n1 evict 5" << QStringList{"E - - - n", "S S - - n", "- E - - n"}
            << "+++++"
            << "Из кэша процессора1 удалён блок №5" << lastTwo << "Верно 3 из 3";
        QTest::newRow("eviction of the last two Shared copies, wrong")
            << "1 read 5\n2 read 5\n1 evict 5" << QStringList{"E - - - n", "S S - - n", "- S - - y"}
            << "+-++-"
            << "Из кэша процессора1 удалён блок №5" << lastTwo << "Верно 2 из 3";

        // Under the lesson's protocol: the choices are its states, the
        // reasons its rules'.
        const QString sent = "Блок был в M у процессора1: процессор1 передаёт его в кэш "
                             "процессора2, минуя ОП; его копия — O, новая — S";
        const QString sentHistory = "Из кэша процессора1 блок №5 передан в кэш процессора2";
        QTest::newRow("MOESI: read of a Modified copy, sent from cache to cache, right")
            << "protocol moesi\n1 write 5\n2 read 5" << QStringList{"M - - - n", "O S - - n"}
            << "+++++" << sentHistory << sent << "Верно 2 из 2";
        // The answer "S S - - y" is compared with "O S - - n": the owner keeps the changed block
        // without writing it to memory, so both its state and the write-back miss.
        QTest::newRow("MOESI: the same, answered as MESI would")
            << "protocol moesi\n1 write 5\n2 read 5" << QStringList{"M - - - n", "S S - - y"}
            << "-+++-" << sentHistory << sent << "Верно 1 из 2";
        // The same step ends in E in the first rows. MSI has no E, so the right answer and the
        // reason change, while the history line stays the same.
        QTest::newRow("MSI: a read miss with no other copy, to S")
            << "protocol msi\n1 read 5" << QStringList{"S - - - n"} << "+++++"
            << "В кэш процессора1 записан блок №5"
            << "Других действительных копий нет, поэтому процессор1 читает блок из ОП; его "
               "копия — S: состояния E в MSI нет"
            << "Верно 1 из 1";
    }

    // The choices offered are the lesson's protocol's states and «нет», and
    // the exercise names a protocol other than MESI.
    void offersTheProtocolsStates_data() {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("offered"); // the captions shown, in order
        QTest::addColumn<QString>("title");
        QTest::newRow("MESI") << "1 read 5"
                              << "M E S I нет"
                              << "Упражнение «Проба»";
        QTest::newRow("MSI") << "protocol msi\n1 read 5"
                             << "M S I нет"
                             << "Упражнение «Проба» — MSI";
        QTest::newRow("MOESI") << "protocol moesi\n1 read 5"
                               << "M O E S I нет"
                               << "Упражнение «Проба» — MOESI";
    }
    void offersTheProtocolsStates() {
        QFETCH(QString, lesson);
        StartLesson(lesson);
        const ExerciseWindow& window = *fixture.Window;
        for (const auto& row : window.StateChoices) {
            QStringList offered;
            for (const QRadioButton* choice : row) {
                // A row also holds buttons for states the lesson's protocol lacks, and these are
                // hidden. isHidden asks about the button itself, where isVisible would also depend
                // on the page and the window being shown.
                if (!choice->isHidden()) {
                    offered << choice->text();
                }
            }
            QTEST(offered.join(' '), "offered");
        }
        QTEST(window.TitleLabel->text(), "title");
        // The expected caption is built from CurrentProtocol, the setting in force once the lesson
        // has started: plain "Form1" under MESI, with the protocol's name added otherwise.
        QCOMPARE(fixture.Form->windowTitle(),
                 CurrentProtocol == protocolMesi
                     ? QStringLiteral("Form1")
                     : QStringLiteral("Form1 — ") +
                           QString::fromUtf8(ProtocolName(CurrentProtocol)));
    }

    void eachKindOfStep() {
        QFETCH(QString, lesson);
        QFETCH(QStringList, answers);
        StartLesson(lesson);
        AnswerAll(answers);
        const ExerciseWindow& window = *fixture.Window;
        QTEST(Marks(window), "marks");
        QFETCH(QString, history);
        QCOMPARE(window.HistoryLabel->text(), "В истории: " + history);
        QFETCH(QString, reason);
        QCOMPARE(window.ReasonLabel->text(), "Правило: " + reason + ".");
        QTEST(window.ScoreLabel->text(), "score");
        // With the focus here, Enter goes on to the next step as soon as the marks have been read.
        QVERIFY(window.NextButton->hasFocus());
    }

    // The choices shown green and underlined are what the step did, whatever
    // the student chose.
    void theRightChoiceIsShownNotTheAnswer_data() {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("right");
        QTest::newRow("answered right")
            << "1 write 5\n2 read 5" << QStringList{"M - - - n", "S S - - y"} << "S S - - y";
        QTest::newRow("a state wrong")
            << "1 write 5\n2 read 5" << QStringList{"M - - - n", "M S - - y"} << "S S - - y";
        QTest::newRow("the write-back wrong")
            << "1 write 5\n2 write 5" << QStringList{"M - - - n", "I M - - n"} << "I M - - y";
        QTest::newRow("every choice wrong")
            << "1 read 5" << QStringList{"M S I E y"} << "E - - - n";
    }

    void theRightChoiceIsShownNotTheAnswer() {
        QFETCH(QString, lesson);
        QFETCH(QStringList, answers);
        StartLesson(lesson);
        AnswerAll(answers);
        // RightChoices reads the one underlined choice of each row, so an answer merely left
        // selected cannot satisfy it, and two underlined in a row give "?".
        QTEST(RightChoices(*fixture.Window), "right");
        // The next step shows none.
        QTest::mouseClick(fixture.Window->NextButton, Qt::LeftButton);
        if (fixture.Window->Pages->currentWidget() == fixture.Window->StepPage) {
            QCOMPARE(RightChoices(*fixture.Window), QStringLiteral("? ? ? ? ?"));
        }
    }

    // A click of the student's own in the main window is on show: the step
    // waits until it is drawn, then runs, and is judged by what it did.
    void checkWaitsWhileTheStudentsOwnClickIsOnShow() {
        StartLesson("1 read 5");
        ExerciseWindow& window = *fixture.Window;
        // Starts an operation of the student's own and leaves it undrawn: the main window is not
        // ticked until TickUntilMarked below, so the waiting state can be examined in between.
        QTest::mouseClick(fixture.Form->Button7, Qt::LeftButton);
        // A precondition of the test: with nothing being drawn, the step would have no reason to
        // wait and the checks below would show nothing about waiting.
        QVERIFY(BusyTicks != 0);
        ChooseByMouse(window, "E - - - n");
        QTest::mouseClick(window.CheckButton, Qt::LeftButton);
        QCOMPARE(window.PromptLabel->text(), QStringLiteral("Главное окно выполняет шаг…"));
        // The check has been accepted but the step has not run: the last history line is still
        // block 7's.
        QCOMPARE(HistoryLines(*fixture.Form).constLast(),
                 QStringLiteral("В кэш процессора1 записан блок №7"));
        QCOMPARE(fixture.Form->Button5->text(), QStringLiteral("5"));
        QVERIFY(TickUntilMarked(fixture));
        // Block 7 in processor 1's cache does not count against the step: the marks are for block
        // 5 alone, E in cache 1 and no copy elsewhere.
        QCOMPARE(Marks(window), QStringLiteral("+++++"));
        QCOMPARE(window.HistoryLabel->text(),
                 QStringLiteral("В истории: В кэш процессора1 записан блок №5"));
        // The click's line comes first and the step's second, so neither operation was lost or
        // overtook the other.
        QCOMPARE(HistoryLines(*fixture.Form).mid(HistoryLines(*fixture.Form).size() - 2),
                 QStringList(
                     {"В кэш процессора1 записан блок №7", "В кэш процессора1 записан блок №5"}));
    }
};

QTEST_MAIN(ExerciseWindowTest)
#include "exercise_window_test.moc"
