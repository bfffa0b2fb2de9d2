// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window after start: every control where the layout puts it, the initial
// selection, the keyboard's path through the controls, and memo clicks.
#include "form1.h"
#include "window_driver.h"

#include "cache_notation.h"
#include "cache_table.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

// Compares a freshly opened window with a table of names, classes, parents, captions and places,
// then tries its focus order, its radio groups and the mouse on its memos. Each data row gets its
// own window from init, so a selection or typed text does not carry over to the next. The timer is
// left running, unlike in the scripted tests, because its state and interval are checked too.
// Tests that look for an unwanted change first select something other than the initial state, so
// that a change or a fall back to the start would show.
class WindowLayoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    // A failed check returns from this helper only, not from the test that called it. The test is
    // still marked as failed, but its remaining steps run.
    void ExpectFocus(const char* name) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(focused != nullptr, "nothing has the focus");
        QCOMPARE(focused->objectName(), QString::fromLatin1(name));
    }

  private slots:
    void init() { QVERIFY(OpenWindow(form, Ticks::ByTimer)); }
    void cleanup() { form.reset(); }

    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");

        const auto row = [](const char* name, const char* kind, const char* parent,
                            const char* caption, QRect place) {
            // Captions hold Cyrillic and need UTF-8 decoding; names and class names are plain
            // ASCII.
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                                << QString::fromLatin1(parent) << QString::fromUtf8(caption)
                                << place;
        };
        row("Label3", "QLabel", "Form1", "MESI", {20, 228, 26, 13});
        row("Label2", "QLabel", "Form1", "Кэш", {54, 228, 21, 13});
        row("Label5", "QLabel", "Form1", "MESI", {114, 228, 26, 13});
        row("Label4", "QLabel", "Form1", "Кэш", {150, 228, 21, 13});
        row("Label7", "QLabel", "Form1", "MESI", {212, 228, 26, 13});
        row("Label6", "QLabel", "Form1", "Кэш", {245, 228, 21, 13});
        row("Label9", "QLabel", "Form1", "MESI", {307, 228, 26, 13});
        row("Label8", "QLabel", "Form1", "Кэш", {343, 228, 21, 13});
        row("Label1", "QLabel", "Form1", "Блоки оперативной памяти", {419, 212, 139, 13});
        row("RadioButton1", "QRadioButton", "Form1", "Процессор1", {8, 212, 89, 17});
        row("RadioButton2", "QRadioButton", "Form1", "Процессор2", {105, 212, 88, 17});
        row("RadioButton3", "QRadioButton", "Form1", "Процессор3", {201, 212, 88, 17});
        row("RadioButton4", "QRadioButton", "Form1", "Процессор4", {296, 212, 97, 17});
        // Places are relative to the parent. With Panel1 at (376, 392), this button's (2, 7) is
        // (378, 399) in the window.
        row("rd", "QRadioButton", "Panel1", "Чтение из памяти", {2, 7, 113, 17});
        row("wr", "QRadioButton", "Panel1", "Запись в память", {114, 7, 110, 17});
        row("cl", "QRadioButton", "Panel1", "Удалить из кэш блок", {2, 24, 134, 17});
        // The memos stand in pairs, 96 pixels from one processor to the next. Within a pair they
        // share one pixel column: MESI1 covers x 16 to 48, and KP1 starts at 48.
        row("MESI1", "QPlainTextEdit", "Form1", "", {16, 244, 33, 189});
        row("KP1", "QPlainTextEdit", "Form1", "", {48, 244, 33, 189});
        row("mesi2", "QPlainTextEdit", "Form1", "", {112, 244, 33, 189});
        row("KP2", "QPlainTextEdit", "Form1", "", {144, 244, 33, 189});
        row("mesi3", "QPlainTextEdit", "Form1", "", {208, 244, 33, 189});
        row("KP3", "QPlainTextEdit", "Form1", "", {240, 244, 33, 189});
        row("mesi4", "QPlainTextEdit", "Form1", "", {304, 244, 33, 189});
        row("KP4", "QPlainTextEdit", "Form1", "", {336, 244, 33, 189});
        row("History", "QPlainTextEdit", "Form1", "", {8, 8, 457, 185});
        row("Button13", "QPushButton", "Form1", "Очистить кэш", {496, 120, 105, 49});
        // The buttons touch without a gap, 24 pixels high and 24 apart: 1 to 6 run down the left
        // column, 7 to 12 down the right.
        row("Button1", "QPushButton", "Form1", "1", {395, 238, 94, 24});
        row("Button2", "QPushButton", "Form1", "2", {395, 262, 94, 24});
        row("Button3", "QPushButton", "Form1", "3", {395, 286, 94, 24});
        row("Button4", "QPushButton", "Form1", "4", {395, 310, 94, 24});
        row("Button5", "QPushButton", "Form1", "5", {395, 334, 94, 24});
        row("Button6", "QPushButton", "Form1", "6", {395, 358, 94, 24});
        row("Button7", "QPushButton", "Form1", "7", {499, 238, 91, 24});
        row("Button8", "QPushButton", "Form1", "8", {499, 262, 91, 24});
        row("Button9", "QPushButton", "Form1", "9", {499, 286, 91, 24});
        row("Button10", "QPushButton", "Form1", "10", {499, 310, 91, 24});
        row("Button11", "QPushButton", "Form1", "11", {499, 334, 91, 24});
        row("Button12", "QPushButton", "Form1", "12", {499, 358, 91, 24});
        // The right edge, 376 + 233 = 609, and the bottom, 392 + 49 = 441, give the window's
        // minimum size, so moving the panel changes that too.
        row("Panel1", "QFrame", "Form1", "", {376, 392, 233, 49});
    }

    void controls() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QRect, place);

        // The search goes through children of children, so it also finds the three buttons inside
        // Panel1.
        auto* control = form->findChild<QWidget*>(name);
        QVERIFY2(control != nullptr, qPrintable(name));
        // The class name must match exactly: a control replaced by a subclass with its own
        // Q_OBJECT would fail here.
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->geometry(), place);
        // A widget counts as visible only when its parents are shown as well, so this relies on
        // init having shown the window.
        QVERIFY(control->isVisible());
        QVERIFY(control->isEnabled());
        // Covers push buttons and radio buttons alike. Panel1 matches none of the three casts, so
        // its empty caption in the table is not compared.
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            QCOMPARE(button->text(), caption);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), caption);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
            QCOMPARE(memo->toPlainText(), QString());
            QVERIFY(!memo->isReadOnly());
        }
    }

    void window() {
        QCOMPARE(form->objectName(), QStringLiteral("Form1"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
        // The outer size, frame included, once the window knows its frame.
        QTRY_COMPARE(form->frameGeometry(), QRect(77, 78, 631, 479));
        // Captions are laid out in fixed rectangles, so the font size is checked along with the
        // places.
        QCOMPARE(form->font().pointSize(), 8);
        int named = 0; // the 39 controls that are widgets; Qt's own have no name or "qt_"
        for (const QWidget* child : form->findChildren<QWidget*>()) {
            // The bool adds 0 or 1. The sum is the 36 direct children of the window plus the three
            // radio buttons in Panel1, and equals the rows of the table above, so a new named
            // control needs a row there as well.
            named += !child->objectName().isEmpty() && !child->objectName().startsWith("qt_");
        }
        QCOMPARE(named, 39);

        auto* timer = form->findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer != nullptr);
        QCOMPARE(timer, form->Timer1);
        QVERIFY(timer->isActive());
        // The bounds fit a transfer of about twenty ticks: 20 × 10 ms is a fifth of a second, and
        // 20 × 16 ms is 320 ms, just under a third.
        QVERIFY2(timer->interval() >= 10 && timer->interval() <= 16,
                 "a transfer must stay on show for a fifth to a third of a second");
    }

    void initialState() {
        QVERIFY(form->RadioButton1->isChecked());
        QVERIFY(form->rd->isChecked());
        for (QRadioButton* other :
             {form->RadioButton2, form->RadioButton3, form->RadioButton4, form->wr, form->cl}) {
            QVERIFY2(!other->isChecked(), qPrintable(other->objectName()));
        }
        ExpectFocus("RadioButton1");
        // Walks the whole table, guard entries included, not just what the memos show.
        for (const auto& row : Caches) {
            for (const auto& entry : row) {
                QCOMPARE(entry.State, csEmpty);
                QCOMPARE(entry.Block, 0);
            }
        }
    }

    void creationEmptiesTheCacheTable() {
        SeedCaches("M1 S2 | E3 | I4 | S2");
        Caches[2][0] = {csShared, 9}; // a guard entry too
        // A second window is built directly, without OpenWindow and its ResetModel, so only the
        // constructor can have emptied the table.
        TForm1 again;
        // Four empty caches joined by " | " give just the three separators, hence the doubled
        // blanks between the bars.
        QCOMPARE(QString::fromStdString(DescribeCaches()), QStringLiteral(" |  |  | "));
        QCOMPARE(Caches[2][0].Block, 0);
    }

    void tabOrder_data() {
        QTest::addColumn<QString>("processor");
        QTest::addColumn<QString>("operation");
        QTest::newRow("initial selection") << "RadioButton1"
                                           << "rd";
        QTest::newRow("groups entered at the checked button") << "RadioButton3"
                                                              << "cl";
    }

    void tabOrder() {
        QFETCH(QString, processor);
        QFETCH(QString, operation);
        // Touch another button of each group first: Qt on its own would re-enter there.
        form->RadioButton2->setFocus();
        form->wr->setFocus();
        // Checking a button from code does not move the focus, so the last focused button of each
        // group is now a different one from the checked button.
        form->findChild<QRadioButton*>(processor)->setChecked(true);
        form->findChild<QRadioButton*>(operation)->setChecked(true);
        form->findChild<QRadioButton*>(processor)->setFocus();

        // A radio group is a single stop, entered at its checked button. With the twelve block
        // buttons and the operation added below, the round has 24 stops.
        QStringList order = {processor, "MESI1", "KP1", "mesi2",   "KP2",     "mesi3",
                             "KP3",     "mesi4", "KP4", "History", "Button13"};
        for (int n = 1; n <= 12; ++n) {
            order << QStringLiteral("Button%1").arg(n);
        }
        order << operation;

        // Starts at 1 because the focus is already on stop 0. The last round, i = 24, wraps to 0
        // and so checks that Tab leads from the operation back to the processor.
        for (int i = 1; i <= order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ExpectFocus(qPrintable(order[i % order.size()]));
        }
        // Going back from stop 0, the first Shift+Tab must land on the last stop, and the loop
        // ends on the processor again.
        for (int i = order.size() - 1; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            ExpectFocus(qPrintable(order[i]));
        }
        // A text editor may take Tab as input. Empty memos show that the key moved the focus and
        // typed nothing.
        for (const char* memo : {"MESI1", "KP4", "History"}) {
            QCOMPARE(form->findChild<QPlainTextEdit*>(memo)->toPlainText(), QString());
        }
    }

    void memoClicks_data() {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<int>("mouseButton");
        QTest::addColumn<QString>("selected");
        const auto row = [](const char* name, const char* memo, Qt::MouseButton button,
                            const char* selected) {
            QTest::newRow(name) << QString::fromLatin1(memo) << static_cast<int>(button)
                                << QString::fromLatin1(selected);
        };
        row("MESI1", "MESI1", Qt::LeftButton, "RadioButton1");
        row("mesi2", "mesi2", Qt::LeftButton, "RadioButton2");
        row("mesi3", "mesi3", Qt::LeftButton, "RadioButton3");
        row("mesi4", "mesi4", Qt::LeftButton, "RadioButton4");
        // memoClicks selects RadioButton2 beforehand, so "selects nothing" means that it is still
        // the checked one.
        row("KP1 selects nothing", "KP1", Qt::LeftButton, "RadioButton2");
        row("KP2 selects nothing", "KP2", Qt::LeftButton, "RadioButton2");
        row("KP4 selects nothing", "KP4", Qt::LeftButton, "RadioButton2");
        row("History selects nothing", "History", Qt::LeftButton, "RadioButton2");
        row("middle click on mesi3 selects nothing", "mesi3", Qt::MiddleButton, "RadioButton2");
        row("middle click on MESI1 selects nothing", "MESI1", Qt::MiddleButton, "RadioButton2");
    }

    void memoClicks() {
        QFETCH(QString, memo);
        QFETCH(int, mouseButton);
        QFETCH(QString, selected);
        // Neither button is the initial choice, so a handler that reset the selection would be
        // noticed.
        form->RadioButton2->setChecked(true);
        form->wr->setChecked(true);

        auto* target = form->findChild<QPlainTextEdit*>(memo);
        // A memo is a scroll area, and its viewport is the widget that receives the mouse, so the
        // click goes there.
        QTest::mouseClick(target->viewport(), static_cast<Qt::MouseButton>(mouseButton));

        for (QRadioButton* button :
             {form->RadioButton1, form->RadioButton2, form->RadioButton3, form->RadioButton4}) {
            // Compares all four buttons, so the expected one must be checked and the other three
            // must not be.
            QCOMPARE(button->isChecked(), button->objectName() == selected);
        }
        QVERIFY2(form->wr->isChecked(), "a memo click touched the operation");
    }

    void memoPressAndRelease_data() {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QPoint>("releaseOffset"); // from the press, at the viewport's centre
        QTest::addColumn<QString>("selected");     // once released; before, still RadioButton2
        const auto row = [](const char* name, const char* memo, QPoint offset,
                            const char* selected) {
            QTest::newRow(name) << QString::fromLatin1(memo) << offset
                                << QString::fromLatin1(selected);
        };
        // The offsets follow from the memo's size of 33 by 189: the centre is about 16 pixels from
        // either side and 94 from top and bottom. So (6, 30) stays inside, while 32 to the right
        // or 120 down leaves it. From mesi4's centre, at about y 338, going up 150 gives 188,
        // still within the history, which ends at 193.
        row("mesi3: released where pressed", "mesi3", {0, 0}, "RadioButton3");
        row("mesi4: released a little aside, still on it", "mesi4", {6, 30}, "RadioButton4");
        row("mesi3: released over the block memo beside it", "mesi3", {32, 0}, "RadioButton2");
        row("MESI1: released below it", "MESI1", {0, 120}, "RadioButton2");
        row("mesi4: released over the history above it", "mesi4", {0, -150}, "RadioButton2");
    }

    void memoPressAndRelease() {
        // The processor is chosen on the release, and only if the pointer is
        // still over the memo then, as a button's click is.
        QFETCH(QString, memo);
        QFETCH(QPoint, releaseOffset);
        QFETCH(QString, selected);
        form->RadioButton2->setChecked(true);
        QWidget* viewport = form->findChild<QPlainTextEdit*>(memo)->viewport();
        const QPoint pressed = viewport->rect().center();

        // Press, move and release all go to the viewport that was pressed, even with positions
        // outside it, because Qt keeps sending the mouse to that widget while the button is held.
        QTest::mousePress(viewport, Qt::LeftButton, {}, pressed);
        QVERIFY2(form->RadioButton2->isChecked(), "chosen on the press");
        QTest::mouseMove(viewport, pressed + releaseOffset);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pressed + releaseOffset);

        QVERIFY2(form->findChild<QRadioButton*>(selected)->isChecked(),
                 qPrintable(selected + " not chosen"));
        QVERIFY(form->rd->isChecked());
    }

    void radioGroupsAreSeparate() {
        // A click on the checked processor keeps it checked and leaves the operation.
        QTest::mouseClick(form->RadioButton1, Qt::LeftButton);
        // The groups must be exclusive each within itself only. If all seven buttons formed one
        // group, choosing an operation would uncheck the processor.
        QVERIFY(form->RadioButton1->isChecked());
        QVERIFY(form->rd->isChecked());
        // Choosing an operation never unchecks the processor, and back.
        QTest::mouseClick(form->cl, Qt::LeftButton);
        QVERIFY(form->cl->isChecked());
        QVERIFY(!form->rd->isChecked());
        QVERIFY(form->RadioButton1->isChecked());
        QTest::mouseClick(form->RadioButton4, Qt::LeftButton);
        QVERIFY(form->RadioButton4->isChecked());
        QVERIFY(!form->RadioButton1->isChecked());
        QVERIFY(form->cl->isChecked());
        QTest::mouseClick(form->cl, Qt::LeftButton);
        QVERIFY(form->cl->isChecked());
        QVERIFY(form->RadioButton4->isChecked());
    }

    void textsTypedIntoHistoryStay() {
        QTest::keyClicks(form->History, QStringLiteral("note"));
        form->rd->setChecked(true);
        // Calls the click handler directly, with processor 1 still selected from the start. The
        // typed text has no line end, so the new sentence must begin a line of its own, and it
        // must be there at once, before any tick is waited for.
        form->Button3Click();
        QCOMPARE(form->History->toPlainText(),
                 QStringLiteral("note\nВ кэш процессора1 записан блок №3"));
    }
};

// Supplies main with a QApplication, which the widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
