// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window by keyboard alone: Space, Return and the keypad's Enter press the
// focused button, once however long the key is held, and never with Shift,
// Ctrl or Alt; the arrow keys move the selection within a radio group and never
// out of it. Keys go to the window as the platform delivers them, so they reach
// the focused control.
#include "form1.h"
#include "window_driver.h"

#include "cache_notation.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

// Drives the window by key events alone and then compares the focus, the history, the caches and
// the captions with what the key should have done. Most tests first check a radio button directly
// and reach the control under test with TabTo, then send the key. Two tables cover the buttons,
// first with single presses and then with held or modified ones, and a third covers the arrows.
// The last test joins these steps into one read and one write, with ticks run between them to
// finish the transfers.
class KeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }

    // Tabs forward until the named control has the focus; fails after a round.
    bool TabTo(const QString& name) {
        // The focus is looked at before each Tab, so a control that already has it gets no key.
        // The limit ends the search for a name that Tab never reaches.
        for (int i = 0; i < 40; ++i) {
            if (QApplication::focusWidget() != nullptr &&
                QApplication::focusWidget()->objectName() == name) {
                return true;
            }
            Press(Qt::Key_Tab);
        }
        return false;
    }

    QString FocusedName() const {
        const QWidget* focused = QApplication::focusWidget();
        // A visible word makes a failed comparison readable when nothing has the focus.
        return focused != nullptr ? focused->objectName() : QStringLiteral("(nothing)");
    }

  private slots:
    void init() { QVERIFY(OpenWindow(form)); }
    void cleanup() { form.reset(); }

    void keysPressTheFocusedButton_data() {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("cache");   // processor 1's cache afterwards
        QTest::addColumn<QString>("caption"); // the pressed button's afterwards

        const QStringList read5 = {"В кэш процессора1 записан блок №5"};
        const QStringList write12 = {"В кэш процессора1 записан и модифицирован блок №12"};
        const QStringList evict7 = {"Из кэша процессора1 удалён блок №7"};
        const QStringList clear = {"Из кэша процессора1 удалён блок №3",
                                   "Из кэша процессора1 удалён блок №4"};
        const struct {
            const char* name;
            int key;
        } keys[] = {
            {"Space", Qt::Key_Space}, {"Return", Qt::Key_Return}, {"keypad Enter", Qt::Key_Enter}};
        // Each of the three keys gets the same four rows, twelve in all, with tags such as "Space:
        // block button reads".
        for (const auto& key : keys) {
            // Returns the new row by reference so that the values can be streamed into it, in the
            // order of the columns above.
            const auto row = [&key](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(
                    QString::fromLatin1(key.name), QString::fromLatin1(what))));
            };
            // The caption is empty afterwards: the click clears it, and the transfer's text comes
            // only with the first tick, which this test never runs.
            row("block button reads") << ""
                                      << "rd"
                                      << "Button5" << key.key << read5 << "E5"
                                      << "";
            row("block button writes") << ""
                                       << "wr"
                                       << "Button12" << key.key << write12 << "M12"
                                       << "";
            // The Modified block leaves the cache at the key press, from "S3 M7" to "S3". Its
            // write-back is still to come, so the button keeps its number.
            row("block button evicts") << "S3 M7"
                                       << "cl"
                                       << "Button7" << key.key << evict7 << "S3"
                                       << "7";
            // Clearing works while reading is selected and logs one sentence for each line it
            // removes, in the order of the lines.
            row("clear-cache button") << "E3 S4"
                                      << "rd"
                                      << "Button13" << key.key << clear << ""
                                      << "Очистить кэш";
        }
    }

    void keysPressTheFocusedButton() {
        QFETCH(QString, seed);
        QFETCH(QString, operation);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QStringList, history);
        QFETCH(QString, cache);
        QFETCH(QString, caption);
        SeedCache(1, seed.toStdString());
        // Set directly, so that a fault in the arrow keys cannot fail this test; they have a table
        // of their own.
        form->findChild<QRadioButton*>(operation)->setChecked(true);
        QVERIFY2(TabTo(button), qPrintable(button));

        // The keypad's Enter arrives with KeypadModifier set, so the window must not take just any
        // modifier for Shift, Ctrl or Alt.
        Press(static_cast<Qt::Key>(key),
              key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

        // One press is one click: a second access would be refused and leave "блок n" on the
        // button, a second eviction or clearing would log again.
        QCOMPARE(HistoryLines(*form), history);
        QCOMPARE(QString::fromStdString(DescribeCache(1)), cache);
        QCOMPARE(form->findChild<QPushButton*>(button)->text(), caption);
        QCOMPARE(FocusedName(), button);
    }

    void heldOrModifiedEnter_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // P and R a press and a release, p and r the same repeated while held.
        QTest::addColumn<QString>("events");
        QTest::addColumn<bool>("writes"); // else nothing happens at all

        const auto row = [](const char* name, Qt::Key key, Qt::KeyboardModifiers modifiers,
                            const char* events, bool writes) {
            QTest::newRow(name) << static_cast<int>(key) << static_cast<int>(modifiers)
                                << QString::fromLatin1(events) << writes;
        };
        // X11 repeats a held key as releases and presses, Windows as presses.
        row("Return held, repeated as on X11", Qt::Key_Return, Qt::NoModifier, "P rp rp rp R",
            true);
        row("Return held, repeated as on Windows", Qt::Key_Return, Qt::NoModifier, "P p p p R",
            true);
        // Six events: a press, two repeats of a release and a press, and the final release. They
        // must make one write between them.
        row("keypad Enter held", Qt::Key_Enter, Qt::KeypadModifier, "P rp rp R", true);
        row("Shift+Return", Qt::Key_Return, Qt::ShiftModifier, "P R", false);
        row("Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, "P R", false);
        row("Alt+Return", Qt::Key_Return, Qt::AltModifier, "P R", false);
        // The keypad bit stays set beside Shift, so this row fails if the keypad's Enter is let
        // through without a look at the other bits.
        row("Shift+keypad Enter", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, "P R",
            false);
        // Here the repeats must not get through either, although they come without a new first
        // press.
        row("Ctrl+Return held", Qt::Key_Return, Qt::ControlModifier, "P rp rp R", false);
    }

    void heldOrModifiedEnter() {
        // A held key writes once: a second write while the first one's
        // transfer is due would be refused and leave "блок 5" on the button.
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, events);
        QFETCH(bool, writes);
        form->wr->setChecked(true);
        QVERIFY(TabTo("Button5"));

        // Return carries a carriage return as its text, except with Ctrl, where the text is left
        // empty.
        const QString text = modifiers & Qt::ControlModifier ? QString() : QStringLiteral("\r");
        for (const QChar event : events) {
            if (event == ' ') {
                continue;
            }
            const bool press = event.toLower() == 'p';
            // The last argument marks a repeat: P is a fresh press, p a repeated press and r a
            // repeated release. QTest::keyClick cannot set that mark, so the events are built by
            // hand.
            QKeyEvent sent(press ? QEvent::KeyPress : QEvent::KeyRelease, key,
                           static_cast<Qt::KeyboardModifiers>(modifiers), text, event.isLower());
            // Handled before the call returns, so an event on the stack is enough and the next one
            // meets its result.
            QApplication::sendEvent(form->windowHandle(), &sent);
        }

        const QStringList written = {"В кэш процессора1 записан и модифицирован блок №5"};
        QCOMPARE(HistoryLines(*form), writes ? written : QStringList());
        QCOMPARE(QString::fromStdString(DescribeCache(1)),
                 writes ? QStringLiteral("M5") : QString());
        // After one write the caption is empty, as the transfer is due but no tick has shown it.
        // Without a write it is still the number.
        QCOMPARE(form->Button5->text(), writes ? QString() : QStringLiteral("5"));
        QCOMPARE(FocusedName(), QStringLiteral("Button5"));
    }

    void arrowsMoveWithinARadioGroup_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to"); // focused and checked afterwards

        const auto row = [](const char* name, const char* from, Qt::Key key, const char* to) {
            QTest::newRow(name) << QString::fromLatin1(from) << static_cast<int>(key)
                                << QString::fromLatin1(to);
        };
        // The processors stand in one row, so left and right step by one and stop at the ends, and
        // up and down lead nowhere.
        row("processor 1 right", "RadioButton1", Qt::Key_Right, "RadioButton2");
        row("processor 2 right", "RadioButton2", Qt::Key_Right, "RadioButton3");
        row("processor 3 right", "RadioButton3", Qt::Key_Right, "RadioButton4");
        row("processor 4 left", "RadioButton4", Qt::Key_Left, "RadioButton3");
        row("processor 2 left", "RadioButton2", Qt::Key_Left, "RadioButton1");
        row("processor 4 right stays", "RadioButton4", Qt::Key_Right, "RadioButton4");
        row("processor 1 left stays", "RadioButton1", Qt::Key_Left, "RadioButton1");
        row("processor 1 up stays", "RadioButton1", Qt::Key_Up, "RadioButton1");
        row("processor 1 down stays", "RadioButton1", Qt::Key_Down, "RadioButton1");
        // The operations do not stand in one line: down leads from both rd and wr to cl, and from
        // cl, up leads to rd but right to wr.
        row("read right", "rd", Qt::Key_Right, "wr");
        row("read down", "rd", Qt::Key_Down, "cl");
        row("write left", "wr", Qt::Key_Left, "rd");
        row("write down", "wr", Qt::Key_Down, "cl");
        row("evict up", "cl", Qt::Key_Up, "rd");
        row("evict right", "cl", Qt::Key_Right, "wr");
        row("write right stays", "wr", Qt::Key_Right, "wr");
        row("evict down stays", "cl", Qt::Key_Down, "cl");
        row("read up stays", "rd", Qt::Key_Up, "rd");
    }

    void arrowsMoveWithinARadioGroup() {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        auto* start = form->findChild<QRadioButton*>(from);
        // Tab enters a group of radio buttons at the checked one, so TabTo would not find this
        // button unchecked.
        start->setChecked(true);
        QVERIFY2(TabTo(from), qPrintable(from));
        const bool processorGroup = from.startsWith("RadioButton");
        // The other group's initial choice. Nothing in the test touches it, so it must still be
        // checked after the arrow.
        QRadioButton* otherGroupChecked = processorGroup ? form->rd : form->RadioButton1;

        Press(static_cast<Qt::Key>(key));

        QCOMPARE(FocusedName(), to);
        QVERIFY(form->findChild<QRadioButton*>(to)->isChecked());
        QVERIFY2(otherGroupChecked->isChecked(), "an arrow changed the other group");
        // Moving a selection is no access: nothing is logged and no cache changes.
        QCOMPARE(form->History->toPlainText(), QString());
        // Four empty caches joined by " | " leave just the three separators.
        QCOMPARE(QString::fromStdString(DescribeCaches()), QStringLiteral(" |  |  | "));
    }

    void oneReadAndOneWriteByKeyboardAlone() {
        // Processor 2 reads block 5, then writes it: the whole way by Tab, arrows and Space.
        QCOMPARE(FocusedName(), QStringLiteral("RadioButton1"));
        Press(Qt::Key_Right);
        QVERIFY(form->RadioButton2->isChecked());
        QVERIFY(TabTo("Button5"));
        Press(Qt::Key_Space);
        // The number returns at tick 21, after one tick of waiting and 20 of the read. No other
        // cache holds block 5, so it arrives as E5, not S5.
        QCOMPARE(RunScript(*form, "@5= T1 @5=чтение_в_кэш2 T20 @5=5 #1= #2=E5 busy=0"), QString());

        // The read button is the group's checked one, so Tab stops there and the arrow must do the
        // rest.
        QVERIFY(TabTo("rd"));
        Press(Qt::Key_Right);
        QVERIFY(form->wr->isChecked());
        QVERIFY(TabTo("Button5"));
        Press(Qt::Key_Space);
        // A write to an Exclusive line needs no transfer: it becomes M5 and the number is back
        // after one tick instead of 21.
        QCOMPARE(RunScript(*form, "@5= T1 @5=5 #2=M5 busy=0"), QString());

        QCOMPARE(HistoryLines(*form), (QStringList{"В кэш процессора2 записан блок №5",
                                                   "В кэше процессора2 модифицирован блок №5"}));
        // Tabbing past the processors again has not moved their selection, so the write went to
        // the same cache as the read.
        QVERIFY(form->RadioButton2->isChecked());
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
