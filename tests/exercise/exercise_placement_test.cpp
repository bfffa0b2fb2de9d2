// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the exercise window stands: wholly on the screen, over none of what a
// step shows on the main window (its processors, memos, block buttons and
// operations), beside it, under it or over its history as the screen allows,
// and with every text of the longest step whole. Each row is a screen; a run
// does the row of the screen it has: offscreen, the screen its CTest entry
// configures; on the tests' desktop, 1024x768 framed by openbox, at 1 and at
// QT_SCALE_FACTOR=1.5.
#include "exercise_driver.h"

#include "companion_rooms.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

namespace {

// The window manager's answers, on a machine that may be loaded.
constexpr int ManagerMs = 15000;

QRect OnScreen(const QWidget& widget) {
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

// What of the main window a step shows, each control by name.
QList<const QWidget*> StepControls(const TForm1& form) {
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
    for (const QPushButton* button : form.BlockButtons()) {
        controls << button;
    }
    controls << form.Panel1;
    return controls;
}

// The first control of the main window the frame covers, else empty.
QString Covered(const TForm1& form, const QRect& frame) {
    for (const QWidget* control : StepControls(form)) {
        if (frame.intersects(OnScreen(*control))) {
            return control->objectName();
        }
    }
    return {};
}

// The first label of the step whose text does not fit it, else empty.
QString Clipped(const ExerciseWindow& window) {
    for (const QLabel* label : window.StepPage->findChildren<QLabel*>()) {
        if (label->isVisible() && label->wordWrap() &&
            label->height() < label->heightForWidth(label->width())) {
            return label->objectName() +
                   QStringLiteral(" %1x%2, needs %3 (%4, in %5)")
                       .arg(label->width())
                       .arg(label->height())
                       .arg(label->heightForWidth(label->width()))
                       .arg(label->text())
                       .arg(label->parentWidget()->height()) +
                   QStringLiteral(" window %1x%2 needs %3")
                       .arg(window.width())
                       .arg(window.height())
                       .arg(const_cast<ExerciseWindow&>(window).heightForWidth(window.width()));
        }
    }
    return {};
}

QString Describe(const QRect& rect) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

} // namespace

class ExercisePlacementTest : public QObject {
    Q_OBJECT

    ExerciseFixture fixture;

  private slots:
    void cleanup() {
        fixture.Window.reset();
        fixture.Form.reset();
    }

    void placement_data() {
        QTest::addColumn<QSize>("screen"); // available, in the window's pixels
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("layout");
        const int column = int(ExerciseWindow::StepLayout::Column);
        const int wide = int(ExerciseWindow::StepLayout::Wide);
        QTest::newRow("1024x768: beside, in one column") << QSize(1024, 768) << "beside" << column;
        QTest::newRow("1920x1080: beside") << QSize(1920, 1080) << "beside" << column;
        QTest::newRow("1024x768 at 1.5: over the history, side by side")
            << QSize(683, 512) << "over the history" << wide;
        QTest::newRow("800x800: below") << QSize(800, 800) << "below" << wide;
        QTest::newRow("1280x720 at 1.5: over the history")
            << QSize(853, 480) << "over the history" << wide;
        QTest::newRow("1024x600 at 1.5: over the history")
            << QSize(683, 400) << "over the history" << wide;
        QTest::newRow("a phone's page, upright: below") << QSize(631, 1147) << "below" << wide;
    }

    void placement() {
        QFETCH(QSize, screen);
        QFETCH(QString, where);
        QFETCH(int, layout);
        if (QGuiApplication::primaryScreen()->availableGeometry().size() != screen) {
            QSKIP("the screen is another row's");
        }
        QVERIFY(OpenExercise(fixture));
        const TForm1& form = *fixture.Form;
        ExerciseWindow& window = *fixture.Window;
        const bool framed = QGuiApplication::platformName() == QLatin1String("xcb");
        if (framed) {
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             return form.frameGeometry() != form.geometry() &&
                                    window.frameGeometry() != window.geometry();
                         },
                         ManagerMs),
                     "the window manager never framed both windows");
        }
        const QRect available = window.screen()->availableGeometry();
        // Placed again once framed: the place settles within the manager's time.
        QTRY_VERIFY2_WITH_TIMEOUT(available.contains(window.frameGeometry()) &&
                                      Covered(form, window.frameGeometry()).isEmpty(),
                                  qPrintable(Describe(window.frameGeometry()) + " beside " +
                                             Describe(form.frameGeometry()) + " on " +
                                             Describe(available) + ", covering " +
                                             Covered(form, window.frameGeometry())),
                                  ManagerMs);
        QTest::qWait(framed ? 500 : 0); // time to move again, if it were to
        const QRect frame = window.frameGeometry();
        QVERIFY2(available.contains(frame), qPrintable(Describe(frame)));
        QVERIFY2(Covered(form, frame).isEmpty(),
                 qPrintable(Covered(form, frame) + " under " + Describe(frame)));
        QCOMPARE(int(window.Arrangement()), layout);
        const QRect main = form.frameGeometry();
        const QRect processors = OnScreen(*form.RadioButton1);
        // Below, the companions' gap from the main window, no more and no
        // less, and lined up with it; beside, the gap narrows where the room does.
        if (where == "beside") {
            QVERIFY(frame.left() > main.right());
            QVERIFY(frame.left() - main.right() - 1 <= CompanionGap);
        } else if (where == "below") {
            QCOMPARE(frame.top() - main.bottom() - 1, CompanionGap);
            QCOMPARE(frame.left(), main.left());
        } else {
            QVERIFY(frame.bottom() < processors.top());
        }

        // The step with the longest reason, checked: every text whole, and
        // the window where it was.
        Lesson lesson;
        QString error;
        QVERIFY2(ReadLessonText("1 write 5\n2 write 5", lesson, error), qPrintable(error));
        window.Start(lesson, QStringLiteral("Запись: промах, у другого копия M"));
        for (const QString& answer : QStringList{"M - - - n", "I M - - y"}) {
            ChooseByMouse(window, answer);
            QTest::mouseClick(window.CheckButton, Qt::LeftButton);
            QVERIFY(TickUntilMarked(fixture));
            QVERIFY2(Clipped(window).isEmpty(), qPrintable(Clipped(window)));
            QCOMPARE(window.frameGeometry(), frame);
            QTest::mouseClick(window.NextButton, Qt::LeftButton);
        }
    }
};

QTEST_MAIN(ExercisePlacementTest)
#include "exercise_placement_test.moc"
