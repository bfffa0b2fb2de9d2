// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Answers not yet saved are not lost without a word: closing the exercise
// window, closing the main window and going back to the list ask «Сохранить
// ответы?» first, and go ahead at once when there is nothing to lose.
#include "exercise_driver.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Each row gets fresh windows from init and loses them in cleanup, while the folder and the file
// counter last for the whole run. That is why file names must not repeat between rows.
class ExerciseClosingTest : public QObject {
    Q_OBJECT

    ExerciseFixture fixture;
    QTemporaryDir folder;
    int files = 0; // each row saves to a file of its own

    // Answers the one step of the lesson and goes on to the summary.
    void AnswerTheStep() {
        ExerciseWindow& window = *fixture.Window;
        // The answer for the step "1 read 5", the one that is later looked for in the saved file
        // as "expect block 5: E - - -".
        ChooseByMouse(window, "E - - - n");
        QTest::mouseClick(window.CheckButton, Qt::LeftButton);
        // The mark comes only after the model has ticked, so Next is pressed once the answer is
        // marked and not straight after Check.
        QVERIFY(TickUntilMarked(fixture));
        QTest::mouseClick(window.NextButton, Qt::LeftButton);
        QCOMPARE(window.Pages->currentWidget(), window.SummaryPage);
    }

    // Names the file in the save dialog that comes up next; an empty path
    // cancels the dialog.
    void SaveAsInTheNextDialog(const QString& path) {
        // Owned by the test object, so a timer whose dialog never appears is still freed in the
        // end.
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [poll, path] {
            // Any other modal widget, or none, fails the cast, and the timer simply looks again at
            // its next tick.
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                // Dropped as soon as its dialog is found, so that it answers only one. The
                // deletion is deferred because this code is running on the timer's own signal.
                poll->deleteLater();
                if (path.isEmpty()) {
                    QMetaObject::invokeMethod(dialog, "reject");
                    return;
                }
                // Typed in, as a student would.
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                    // The field is found by the object name it has in Qt's own file dialog, so
                    // this relies on that dialog being the one shown.
                    name->setText(path);
                }
                // Called by name because QFileDialog keeps accept protected, out of reach of a
                // direct call.
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        // The polling runs from the event loop, which goes on turning inside a modal dialog. Call
        // this before the action that opens the dialog; afterwards may be too late.
        poll->start(20);
    }

  private slots:
    // Runs before every row: opens the windows anew and starts a lesson of a single step, so that
    // one answer is enough to reach the summary.
    void init() {
        QVERIFY(OpenExercise(fixture));
        Lesson lesson;
        QString error;
        QVERIFY2(ReadLessonText("1 read 5", lesson, error), qPrintable(error));
        fixture.Window->Start(lesson, QStringLiteral("Проба"));
    }
    // Runs after a failed row as well, so a window left open by one row is not there for the next.
    void cleanup() {
        fixture.Window.reset();
        fixture.Form.reset();
    }

    void closing_data() {
        QTest::addColumn<QString>("closed");  // the exercise, the main window, or back to the list
        QTest::addColumn<QString>("answers"); // none, saved, or unsaved
        QTest::addColumn<int>("reply");       // to the question; NoButton: none is asked
        QTest::addColumn<bool>("goesOn");
        // Stands for "no question expected": the test compares it with whether the question is
        // open, and only then decides whether to answer.
        const int none = QMessageBox::NoButton;
        QTest::newRow("the exercise, nothing answered: closes at once") << "exercise"
                                                                        << "none" << none << true;
        QTest::newRow("the exercise, answers saved: closes at once") << "exercise"
                                                                     << "saved" << none << true;
        QTest::newRow("the exercise, answers unsaved, not saved: closes")
            << "exercise"
            << "unsaved" << int(QMessageBox::Discard) << true;
        QTest::newRow("the exercise, answers unsaved, cancelled: stays")
            << "exercise"
            << "unsaved" << int(QMessageBox::Cancel) << false;
        QTest::newRow("the exercise, answers unsaved, saved from the question: closes")
            << "exercise"
            << "unsaved" << int(QMessageBox::Save) << true;
        QTest::newRow("the main window, nothing answered: closes at once")
            << "main"
            << "none" << none << true;
        QTest::newRow("the main window, answers unsaved, not saved: closes")
            << "main"
            << "unsaved" << int(QMessageBox::Discard) << true;
        QTest::newRow("the main window, answers unsaved, cancelled: stays")
            << "main"
            << "unsaved" << int(QMessageBox::Cancel) << false;
        QTest::newRow("back to the list, answers saved: goes at once") << "back"
                                                                       << "saved" << none << true;
        QTest::newRow("back to the list, answers unsaved, not saved: goes")
            << "back"
            << "unsaved" << int(QMessageBox::Discard) << true;
        QTest::newRow("back to the list, answers unsaved, cancelled: stays")
            << "back"
            << "unsaved" << int(QMessageBox::Cancel) << false;
    }

    // Brings the window to the state the row names, leaves by one of three ways, answers the
    // question if one is due, then checks both what went and what stayed.
    void closing() {
        QFETCH(QString, closed);
        QFETCH(QString, answers);
        QFETCH(int, reply);
        QFETCH(bool, goesOn);
        ExerciseWindow& window = *fixture.Window;
        if (answers != "none") {
            AnswerTheStep();
        }
        if (answers == "saved") {
            // Saves straight to a path with no dialog, after which the answers no longer count as
            // unsaved.
            QVERIFY(window.SaveTo(folder.filePath(QStringLiteral("saved-%1.mesi").arg(++files))));
        }
        QCOMPARE(window.HasUnsavedAnswers(), answers == "unsaved");
        // The counter moves on here in every row, used or not: the first row takes asked-1, the
        // second saved-2 and asked-3. The two kinds of file therefore never share a number.
        const QString path = folder.filePath(QStringLiteral("asked-%1.mesi").arg(++files));
        if (reply == QMessageBox::Save) {
#ifdef Q_OS_WASM
            QSKIP("a browser saves through its download, with no dialog to answer");
#endif
            // Set up before the window is closed, so that it is already watching when Save is
            // pressed in the question.
            SaveAsInTheNextDialog(path);
        }

        if (closed == "exercise") {
            window.close();
        } else if (closed == "main") {
            // The main window has to ask too, though the answers belong to the exercise window.
            fixture.Form->close();
        } else {
            QTest::mouseClick(window.SummaryBackButton, Qt::LeftButton);
        }
        // Read after the closing call has returned: the question stays open by itself and does not
        // hold the caller up, which lets the test look at the windows behind it.
        QCOMPARE(SaveQuestionOpen(window), reply != QMessageBox::NoButton);
        if (reply != QMessageBox::NoButton) {
            // Nothing goes while the question is open.
            QVERIFY(window.isVisible() && fixture.Form->isVisible());
            QCOMPARE(window.Pages->currentWidget(), window.SummaryPage);
            QVERIFY(AnswerSaveQuestion(window, QMessageBox::StandardButton(reply)));
        }

        // What counts as gone depends on the way taken: a hidden window for the two closings, but
        // the page of choices for the way back, where the window itself stays open.
        const bool gone = closed == "exercise" ? !window.isVisible()
                          : closed == "main"   ? !fixture.Form->isVisible()
                                               : window.Pages->currentWidget() == window.ChoicePage;
        QCOMPARE(gone, goesOn);
        // Works for every row because those that stay all have unsaved answers, while leaving
        // clears the mark, even by discarding. A row that stays with saved answers would need a
        // column of its own.
        QCOMPARE(window.HasUnsavedAnswers(), !goesOn);
        if (!goesOn) {
            QCOMPARE(window.Pages->currentWidget(), window.SummaryPage);
            QVERIFY(window.isVisible() && fixture.Form->isVisible());
        }
        if (reply == QMessageBox::Save) {
            QFile saved(path);
            // If the file cannot be opened, the failure prints the window's own save status, which
            // may tell why.
            QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(window.SaveStatusLabel->text()));
            QVERIFY(saved.readAll().contains("expect block 5: E - - -"));
        }
    }

    // «Сохранить…» chosen, then its file dialog cancelled: nothing was saved,
    // so nothing goes, and the summary stays to be saved.
    void aSaveCancelledInItsDialogLosesNothing_data() {
        QTest::addColumn<QString>("closed");
        QTest::newRow("the exercise") << "exercise";
        QTest::newRow("the main window") << "main";
        QTest::newRow("back to the list") << "back";
    }
    void aSaveCancelledInItsDialogLosesNothing() {
#ifdef Q_OS_WASM
        QSKIP("a browser saves through its download, with no dialog to cancel");
#endif
        QFETCH(QString, closed);
        ExerciseWindow& window = *fixture.Window;
        AnswerTheStep();
        if (closed == "exercise") {
            window.close();
        } else if (closed == "main") {
            fixture.Form->close();
        } else {
            QTest::mouseClick(window.SummaryBackButton, Qt::LeftButton);
        }
        // The question is already open here but not yet answered; the empty path makes the watcher
        // cancel the file dialog that Save brings up.
        SaveAsInTheNextDialog(QString());
        QVERIFY(AnswerSaveQuestion(window, QMessageBox::Save));
        QVERIFY(window.isVisible() && fixture.Form->isVisible());
        QCOMPARE(window.Pages->currentWidget(), window.SummaryPage);
        QVERIFY(window.HasUnsavedAnswers());
        // Cancelling the file dialog leads back to the summary and not to the question, so the
        // student can try again from there.
        QVERIFY(!SaveQuestionOpen(window));
    }

    // From a step, as from the summary: at once with nothing to lose, else asked first.
    void backToTheListFromAStep_data() {
        QTest::addColumn<bool>("checked"); // the step's answer checked, so unsaved
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("nothing checked: goes at once")
            << false << int(QMessageBox::NoButton) << true;
        QTest::newRow("an answer checked, not saved: goes")
            << true << int(QMessageBox::Discard) << true;
        QTest::newRow("an answer checked, cancelled: stays")
            << true << int(QMessageBox::Cancel) << false;
    }

    // Next is not pressed here, so the window is still on the step's page; an answer that has been
    // checked already counts as unsaved before the summary is reached.
    void backToTheListFromAStep() {
        QFETCH(bool, checked);
        QFETCH(int, reply);
        QFETCH(bool, goesOn);
        ExerciseWindow& window = *fixture.Window;
        if (checked) {
            ChooseByMouse(window, "E - - - n");
            QTest::mouseClick(window.CheckButton, Qt::LeftButton);
            QVERIFY(TickUntilMarked(fixture));
        }
        QCOMPARE(window.Pages->currentWidget(), window.StepPage);
        // Asks whether the button would show within its window, whatever the state of the window
        // itself.
        QVERIFY(window.StepBackButton->isVisibleTo(&window));
        QTest::mouseClick(window.StepBackButton, Qt::LeftButton);
        QCOMPARE(SaveQuestionOpen(window), reply != QMessageBox::NoButton);
        if (reply != QMessageBox::NoButton) {
            QVERIFY(AnswerSaveQuestion(window, QMessageBox::StandardButton(reply)));
        }
        QCOMPARE(window.Pages->currentWidget() == window.ChoicePage, goesOn);
        // Holds for the row with nothing checked as well: it goes on, and there was nothing
        // unsaved to begin with.
        QCOMPARE(window.HasUnsavedAnswers(), !goesOn);
    }

    // The question's words are the program's own, whatever Qt's catalogue.
    void theQuestionIsInRussian() {
        AnswerTheStep();
        fixture.Window->close();
        auto* box = fixture.Window->findChild<QMessageBox*>(QStringLiteral("SaveQuestion"));
        QVERIFY(box != nullptr);
        QCOMPARE(box->text(), QStringLiteral("Сохранить ответы?"));
        QStringList captions;
        for (QAbstractButton* button : box->buttons()) {
            captions << button->text();
        }
        // Qt orders a message box's buttons by the platform's style, so the captions are sorted to
        // compare the same everywhere.
        captions.sort();
        QCOMPARE(captions, QStringList({"Не сохранять", "Отмена", "Сохранить…"}));
        // Answered so that no question is left open when cleanup takes the window away.
        QVERIFY(AnswerSaveQuestion(*fixture.Window, QMessageBox::Cancel));
    }
};

// The class is declared in a .cpp file, so the code moc generates for its Q_OBJECT has to be
// included here, below the class.
QTEST_MAIN(ExerciseClosingTest)
#include "exercise_closing_test.moc"
