// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The diagram beside the main window and the exercise, offscreen on the
// screen its CTest entry configures: it covers neither the exercise nor what a
// step shows on the main window, when the program starts and once an exercise
// of another protocol has the main window play that one (the exercise then
// grows a column of O choices, and the diagram's arrows are another's); and
// beside the exercise it numbers the steps as the exercise does. 683x512 is
// a 1024x768 screen at 1.5x.
#include "diagram_view.h"
#include "diagram_window.h"
#include "window_driver.h"

#include "exercise_start.h"
#include "exercise_window.h"
#include "form1.h"
#include "lesson_reader.h"

#include "cache_notation.h"
#include "protocol.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

QRect OnScreen(const QWidget& widget) {
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

// Where a window stands clear of: the caches (their memos and processors)
// always; the block buttons and the operations too where the screen has room.
enum class Clear : std::uint8_t { Caches, Everything };

// The first control of the main window a step shows that the frame covers.
QString Covered(const TForm1& form, const QRect& frame, Clear clear = Clear::Everything) {
    QList<const QWidget*> controls;
    for (const QRadioButton* button : form.ProcessorButtons()) {
        controls << button;
    }
    for (const QPlainTextEdit* memo : form.StateMemos()) {
        controls << memo;
    }
    for (const QPlainTextEdit* memo : form.BlockMemos()) {
        controls << memo;
    }
    if (clear == Clear::Everything) {
        for (const QPushButton* button : form.BlockButtons()) {
            controls << button;
        }
        controls << form.Panel1;
    }
    for (const QWidget* control : controls) {
        if (frame.intersects(OnScreen(*control))) {
            return control->objectName();
        }
    }
    return {};
}

} // namespace

class DiagramPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { ResetModel(); }

    // The steps the exercise asks are the lesson's: «Шаг 2 из 3» in both
    // windows, the clear before the exercise numbered as the diagram's own.
    void numbersTheStepsAsTheExercise() {
        std::unique_ptr<TForm1> form;
        QVERIFY(OpenWindow(form));
        QVERIFY(RunScript(*form, "W B5").isEmpty());
        std::unique_ptr<ExerciseWindow> exercise = OpenExercise(*form, QString(), Lesson{});
        DiagramWindow diagram(*form);
        connect(exercise.get(), &ExerciseWindow::StepAsked, &diagram,
                &DiagramWindow::NumberAsLesson);
        Lesson practised;
        LessonError error{};
        QVERIFY(ReadLesson("1 read 5\n2 write 5\n3 read 5\n", practised, error));
        exercise->Start(practised, QStringLiteral("Упражнение"));
        auto* check = exercise->findChild<QPushButton*>(QStringLiteral("CheckButton"));
        auto* next = exercise->findChild<QPushButton*>(QStringLiteral("NextButton"));
        auto* number = exercise->findChild<QLabel*>(QStringLiteral("StepNumberLabel"));
        auto* said = diagram.findChild<QLabel*>(QStringLiteral("StepLabel"));
        const auto tickUntil = [&](const auto& done) {
            for (int tick = 0; tick < 2000 && !done(); ++tick) {
                form->Timer1Timer();
                QCoreApplication::processEvents();
            }
            return done();
        };
        // The caches cleared first, for the exercise: the diagram's own step.
        QVERIFY(tickUntil([&] { return exercise->AskedStep() == 1; }));
        QVERIFY2(said->text().startsWith(QStringLiteral("Шаг 1 из 1. Процессор1 очищает")),
                 qPrintable(said->text()));
        for (const std::size_t step : {std::size_t{1}, std::size_t{2}}) {
            const QString words = QStringLiteral("Шаг %1 из 3").arg(step);
            QCOMPARE(number->text(), words);
            // The step drawn before it may be checked, as a student sees it first.
            QVERIFY(QTest::qWaitForWindowExposed(exercise.get()));
            QCoreApplication::processEvents();
            check->click();
            QVERIFY(tickUntil([&] { return diagram.Current() == step + 1; }));
            QVERIFY2(said->text().startsWith(words + QStringLiteral(". Процессор")),
                     qPrintable(said->text()));
            QVERIFY(tickUntil([&] { return next->isEnabled(); }));
            next->click();
        }
        diagram.GoTo(2);
        QCOMPARE(said->text(),
                 QStringLiteral("Шаг 1 из 3 — прошлое. Процессор1 читает блок 5. Шина: "
                                "BusRd — других копий нет."));
    }

    // With no exercise the step alone finds room over the history on a small
    // or scaled screen (1024x768 at 1.5x is 683x512), clear of everything a
    // step shows; the whole diagram only where the screen holds it with its
    // labels as large as the window's text (not beside the main window on
    // 1366x768, where it would be drawn at 0.87).
    void standsClearOfTheMainWindow() {
        std::unique_ptr<TForm1> form;
        QVERIFY(OpenWindow(form));
        QVERIFY(RunScript(*form, "W B5").isEmpty());
        DiagramWindow diagram(*form);
        diagram.show();
        QVERIFY(QTest::qWaitForWindowExposed(&diagram));
        QCoreApplication::processEvents();
        const QRect screen = form->screen()->availableGeometry();
        const QRect frame = diagram.frameGeometry();
        const QString where = QStringLiteral("diagram %1,%2 %3x%4")
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height());
        QVERIFY2(screen.contains(frame), qPrintable(where));
        const QString covered = Covered(*form, frame);
        QVERIFY2(covered.isEmpty(), qPrintable(covered + ": " + where));
        auto* view = diagram.findChild<DiagramView*>(QStringLiteral("View"));
        QCOMPARE(view->StepAlone(), screen.width() < 1400);
        // Its drawing keeps a room to be read in.
        QVERIFY2(view->height() >= 100 && view->width() >= 100,
                 qPrintable(where +
                            QStringLiteral(" view %1x%2").arg(view->width()).arg(view->height())));
    }

    void standsClearOfBoth_data() {
        QTest::addColumn<QString>("lesson");
        QTest::newRow("MESI exercise") << QStringLiteral("1 write 5\n2 read 5\n");
        QTest::newRow("MOESI exercise") << QStringLiteral("protocol moesi\n1 write 5\n2 read 5\n");
    }

    void standsClearOfBoth() {
        QFETCH(QString, lesson);
        std::unique_ptr<TForm1> form;
        QVERIFY(OpenWindow(form));
        std::unique_ptr<ExerciseWindow> exercise = OpenExercise(*form, QString(), Lesson{});
        QVERIFY(QTest::qWaitForWindowExposed(exercise.get()));
        auto diagram = std::make_unique<DiagramWindow>(*form);
        diagram->show();
        QVERIFY(QTest::qWaitForWindowExposed(diagram.get()));
        QCoreApplication::processEvents();

        Lesson practised;
        LessonError error{};
        const std::string text = lesson.toStdString();
        QVERIFY(ReadLesson(text, practised, error));
        exercise->Start(practised, QStringLiteral("Упражнение"));
        QCoreApplication::processEvents();
        const std::uint8_t protocol = practised.Protocol != 0 ? practised.Protocol : protocolMesi;
        QCOMPARE(diagram->findChild<DiagramView*>(QStringLiteral("View"))->Layout().Protocol,
                 protocol);

        const QRect screen = form->screen()->availableGeometry();
        const QRect frame = diagram->frameGeometry();
        const QString where = QStringLiteral("diagram %1,%2 %3x%4, exercise %5,%6 %7x%8")
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height())
                                  .arg(exercise->frameGeometry().x())
                                  .arg(exercise->frameGeometry().y())
                                  .arg(exercise->frameGeometry().width())
                                  .arg(exercise->frameGeometry().height());
        QVERIFY2(screen.contains(frame), qPrintable(where));
        QVERIFY2(!frame.intersects(exercise->frameGeometry()), qPrintable(where));
        // On 1366x768 the exercise's O column leaves no room for the whole
        // diagram at a readable size: the step alone stands under the exercise.
        auto* view = diagram->findChild<DiagramView*>(QStringLiteral("View"));
        if (protocol == protocolMoesi && screen.width() < 1400) {
            QVERIFY2(view->StepAlone(), qPrintable(where));
        }
        // On 1024x768 at 1.5x the exercise stands over the history: the step
        // alone stands right of the caches, over the block buttons and the
        // operations, which the exercise works for the student.
        const bool scaled = screen.height() < 600;
        if (scaled) {
            QVERIFY2(view->StepAlone(), qPrintable(where));
        }
        const QString covered = Covered(*form, frame, scaled ? Clear::Caches : Clear::Everything);
        QVERIFY2(covered.isEmpty(), qPrintable(covered + ": " + where));
        QVERIFY2(Covered(*form, exercise->frameGeometry()).isEmpty(), qPrintable(where));
        QVERIFY2(view->height() >= 80 && view->width() >= 80, qPrintable(where));
    }
};

QTEST_MAIN(DiagramPlacementTest)
#include "diagram_placement_test.moc"
