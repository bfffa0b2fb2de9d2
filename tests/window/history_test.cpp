// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The history as a student uses it: the program's sentences survive every Undo
// and Redo, by key or by the context menu, while the student's own typing can
// be undone; the longest sentence wraps instead of scrolling sideways; the
// context menu speaks Russian.
#include "form1.h"
#include "window_behaviours.h"
#include "window_driver.h"

#include "cache_notation.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {

// Checks the history memo on a window that already holds these two sentences, so an Undo or Redo
// that reaches the program's text shows as a difference from this list. The setup makes them by
// real reads, the tests then add typing, keys or menu actions, and the history is compared line by
// line. The last test leaves Undo alone and measures the layout of a third, longer sentence.
const QStringList TwoSentences = {"В кэш процессора1 записан блок №3",
                                  "В кэш процессора1 записан блок №4"};

// One Cyrillic letter is enough, so a menu text that also names a Latin shortcut still passes.
bool HasCyrillic(const QString& text) {
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Cyrillic) {
            return true;
        }
    }
    return false;
}

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    // Qt gives these actions object names that stay the same in each language, unlike their texts.
    // A missing one gives a warning and null.
    QAction* MenuAction(QMenu& menu, const char* name) {
        QAction* action = menu.findChild<QAction*>(QString::fromLatin1(name));
        if (action == nullptr) {
            qWarning("no action %s in the context menu", name);
        }
        return action;
    }

    // Real key events put the text on the memo's undo stack as typing does. A line break must be
    // sent as Return, and the text must be Latin-1, since toLatin1 turns other characters into 0.
    void TypeAtEnd(const QString& text) {
        form->History->setFocus();
        form->History->moveCursor(QTextCursor::End);
        for (const QChar c : text) {
            if (c == '\n') {
                QTest::keyClick(form->History, Qt::Key_Return);
            } else {
                QTest::keyClick(form->History, c.toLatin1());
            }
        }
    }

  private slots:
    void init() {
        QVERIFY(OpenWindow(form));
        // Each read needs 21 ticks, one until its transfer shows and 20 while it does. A click
        // before that would be refused and log no sentence.
        QCOMPARE(RunScript(*form, "B3 T21 B4 T21"), QString());
        QCOMPARE(HistoryLines(*form), TwoSentences);
    }
    void cleanup() { form.reset(); }

    void undoKeysLeaveTheSentences_data() {
        QTest::addColumn<QKeySequence>("keys");
        // Platforms differ in their Redo keys, so the common combinations are tried everywhere
        // beside the platform's own.
        QTest::newRow("Ctrl+Z") << QKeySequence(Qt::CTRL | Qt::Key_Z);
        QTest::newRow("Ctrl+Shift+Z") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QTest::newRow("Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_Y);
        QTest::newRow("the platform's Undo") << QKeySequence(QKeySequence::Undo);
        QTest::newRow("the platform's Redo") << QKeySequence(QKeySequence::Redo);
    }

    void undoKeysLeaveTheSentences() {
        QFETCH(QKeySequence, keys);
        form->History->setFocus();
        QTest::keySequence(form->History, keys);
        // The second press would reach the first sentence if each press took one away.
        QTest::keySequence(form->History, keys);
        QCOMPARE(HistoryLines(*form), TwoSentences);
    }

    void typingStaysUndoableUntilTheNextSentence() {
        TypeAtEnd(QStringLiteral("\nnote"));
        QCOMPARE(HistoryLines(*form), TwoSentences + QStringList{"note"});
        QTest::keySequence(form->History, QKeySequence::Undo);
        QCOMPARE(HistoryLines(*form), TwoSentences);
        QTest::keySequence(form->History, QKeySequence::Redo);
        QCOMPARE(HistoryLines(*form), TwoSentences + QStringList{"note"});

        // Undone again, then a sentence comes: Redo must not put the note back
        // in front of the new sentence, nor take the sentence away.
        QTest::keySequence(form->History, QKeySequence::Undo);
        // The sentence is logged at the click, so the script needs no ticks.
        QCOMPARE(RunScript(*form, "B5"), QString());
        const QStringList three = TwoSentences + QStringList{"В кэш процессора1 записан блок №5"};
        // Redo goes first, while the undone note would still be next in line; an Undo before it
        // could change what Redo finds.
        QTest::keySequence(form->History, QKeySequence::Redo);
        QTest::keySequence(form->History, QKeySequence::Undo);
        QCOMPARE(HistoryLines(*form), three);
    }

    void contextMenuUndoAndRedoLeaveTheSentences() {
        // The caller owns the menu. Its actions are enabled or disabled as it is created, so it is
        // built again after each change to the text.
        std::unique_ptr<QMenu> menu(form->History->createStandardContextMenu());
        QAction* undo = MenuAction(*menu, "edit-undo");
        QAction* redo = MenuAction(*menu, "edit-redo");
        QVERIFY(undo != nullptr && redo != nullptr);
        QVERIFY2(!undo->isEnabled(), "Undo offered with only the program's sentences");
        QVERIFY(!redo->isEnabled());

        TypeAtEnd(QStringLiteral(" ok"));
        menu.reset(form->History->createStandardContextMenu());
        undo = MenuAction(*menu, "edit-undo");
        QVERIFY(undo->isEnabled());
        undo->trigger();
        // The typed space, o and k merge into one undo step, so a single trigger removes all
        // three.
        QCOMPARE(HistoryLines(*form), TwoSentences);
        menu.reset(form->History->createStandardContextMenu());
        QVERIFY2(!MenuAction(*menu, "edit-undo")->isEnabled(), "Undo would reach a sentence");
    }

    void contextMenuIsRussian() {
        // Qt translates the action texts while it creates the menu, so the translation must be
        // loaded first.
        QVERIFY2(LoadQtRussian(*QCoreApplication::instance()), "qtbase_ru is not installed");
        std::unique_ptr<QMenu> menu(form->History->createStandardContextMenu());
        int texts = 0;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                ++texts;
                QVERIFY2(HasCyrillic(action->text()), qPrintable(action->text()));
            }
        }
        // Keeps an empty or nearly empty menu from passing the loop without a real check.
        QVERIFY(texts >= 5);
    }

    void longestSentenceWrapsInsteadOfScrolling() {
        // Only processor 2 holds block 10, Modified, so the write by processor 4 logs the sentence
        // that names both processors and the write-back.
        SeedCaches("| M10");
        QCOMPARE(RunScript(*form, "P4 W B10"), QString());
        const QString longest = QStringLiteral("Из кэша процессора2 блок №10 записан в ОП, а из ОП "
                                               "в кэш процессора4 и модифицирован там");
        QCOMPARE(HistoryLines(*form).constLast(), longest);

        QPlainTextEdit* history = form->History;
        const QTextBlock last = history->document()->lastBlock();
        // Counts lines on screen, not paragraphs. If the sentence fitted on one, the scroll range
        // of 0 below would prove nothing about wrapping.
        QTRY_VERIFY2(last.layout()->lineCount() > 1, "the sentence fits: nothing shows the wrap");
        QCOMPARE(history->horizontalScrollBar()->maximum(), 0);
        // Still one line of the memo's text, and both scroll bars stay.
        QCOMPARE(history->document()->blockCount(), 3);
        QCOMPARE(history->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(history->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(history->horizontalScrollBar()->isVisible());
    }
};

QTEST_MAIN(HistoryTest)
#include "history_test.moc"
