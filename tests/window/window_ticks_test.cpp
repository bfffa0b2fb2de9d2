// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The tick handler, tick by tick: the countdown, transfers on the block
// buttons, and the redraw of the eight cache memos.
#include "form1.h"
#include "window_driver.h"

#include "busy_countdown.h"
#include "cache_notation.h"
#include "cache_table.h"
#include "protocol.h"
#include "transfer_caption_qt.h"
#include "transfer_queue.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

// Checks the tick handler mostly by setting its inputs directly, namely the cache table, the
// transfer queue and BusyTicks, and then running ticks. A tick that finds BusyTicks at 0 does
// nothing, and one that finds more than 1 only counts down. A tick that finds 1 restores the
// button captions, then either starts the next queued transfer for 20 ticks or, with the queue
// empty, redraws the memos and leaves 0. One test goes through real clicks under MOESI, and
// another measures caption widths without any tick.
class WindowTicksTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

  private slots:
    void init() { QVERIFY(OpenWindow(form)); }
    // CurrentProtocol is a global that outlives the window, so without this reset the MOESI test
    // would pass its protocol on to the tests after it.
    void cleanup() {
        form.reset();
        CurrentProtocol = protocolMesi;
    }

    // Cache, queue and caption are each given something a working tick would change: the M3 would
    // be drawn, R1:3 taken from the queue and "x" replaced by 4. A countdown that ran below 0
    // would show in the last check.
    void idleTicksChangeNothing() {
        SeedCaches("M3");
        SeedQueue("R1:3");
        form->Button4->setText(QStringLiteral("x"));
        for (int tick = 0; tick < 50; ++tick) {
            form->Timer1Timer();
        }
        QCOMPARE(form->Button4->text(), QStringLiteral("x"));
        QCOMPARE(form->MESI1->toPlainText(), QString());
        QCOMPARE(QString::fromStdString(DescribeQueue()), QStringLiteral("R1:3"));
        QCOMPARE(BusyTicks, 0);
    }

    // Queue entries read as direction, cache and block: W2:5 is a write-back of block 5 from cache
    // 2, R1:5 a read of it into cache 1.
    void timelines_data() {
        QTest::addColumn<int>("busy");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("script");

        // Caches hold {M,5} in processor 1 throughout; the memos show it only at the redraw.
        QTest::newRow("access with two transfers: ticks 1 and 21, redraw at 41")
            << 1 << "W2:5 R1:5"
            << "T1 @5=запись_из_кэш2 #1= busy=20 T19 @5=запись_из_кэш2 busy=1 "
               "T1 @5=чтение_в_кэш1 @1=1 #1= T19 @5=чтение_в_кэш1 "
               "T1 @5=5 #1=M5 busy=0 T5 busy=0";
        QTest::newRow("access with one transfer: redraw at 21")
            << 1 << "R1:5"
            << "T1 @5=чтение_в_кэш1 T19 #1= busy=1 T1 @5=5 #1=M5 busy=0";
        QTest::newRow("access without a transfer: redraw at 1") << 1 << ""
                                                                << "T1 #1=M5 busy=0";
        // The first of the two ticks only counts down, so the button still shows 12 after it. The
        // write-back starts on the second, and the redraw follows at 2 + 20 = 22.
        QTest::newRow("eviction with a write-back: shown at 2, redraw at 22")
            << 2 << "W3:12"
            << "T1 @12=12 busy=1 T1 @12=запись_из_кэш3 T20 @12=12 #1=M5 busy=0";
        QTest::newRow("eviction without one: redraw at 2") << 2 << ""
                                                           << "T1 #1= T1 #1=M5";
        QTest::newRow("a read into cache 4 on a two-digit block")
            << 1 << "R4:10"
            << "T1 @10=чтение_в_кэш4 T20 @10=10";
    }

    // Setting the state by hand keeps the click handlers out, so a failing row points at the tick
    // handler. It also allows queues that the seeded caches alone would not produce.
    void timelines() {
        QFETCH(int, busy);
        QFETCH(QString, queue);
        QFETCH(QString, script);
        SeedCaches("M5");
        SeedQueue(queue.toStdString());
        BusyTicks = static_cast<std::uint8_t>(busy);
        QCOMPARE(RunScript(*form, script), QString());
    }

    void aReadOfAModifiedCopyUnderMoesiIsSentCacheToCache() {
        CurrentProtocol = protocolMoesi;
        SeedCaches("| | M5");
        // One direct transfer replaces the write-back and read that MESI needs here, so the redraw
        // comes at tick 21 instead of 41. Both memos are blank until then because the seeded lines
        // were never drawn.
        QCOMPARE(RunScript(*form, "P1 R B5 T1 @5=из_кэш3_в_кэш1 #1= #3= T19 @5=из_кэш3_в_кэш1 "
                                  "T1 @5=5 #1=S5 #3=O5 busy=0"),
                 QString());
        QCOMPARE(
            HistoryLines(*form),
            QStringList{QStringLiteral("Из кэша процессора3 блок №5 передан в кэш процессора1")});
    }

    // Every caption a transfer can have stays within its block's button, at
    // 96 dpi and with the font scaled as a screen's scale factor scales it.
    void everyTransferCaptionFitsItsButton() {
        const auto buttons = form->BlockButtons();
        int widest = 0;
        int narrowest = 1000;
        for (QPushButton* button : buttons) {
            QStyleOptionButton option;
            // The style works out the contents area from the option's rectangle and state, so
            // these must be copied from the button first.
            option.initFrom(button);
            // The room is the area inside the button's frame, which is what the text can use,
            // rather than the button's full width.
            const int room = button->style()
                                 ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                                 .width();
            narrowest = std::min(narrowest, room);
            // This relies on the new window's buttons still showing plain numbers; any other text
            // would convert to 0.
            const auto block = static_cast<std::uint8_t>(button->text().toInt());
            for (std::uint8_t into = 0; into <= ProcessorCount; ++into) {
                for (std::uint8_t from = 0; from <= ProcessorCount; ++from) {
                    // Zero stands for no cache on that side, so {0, 2} is a write-back and {1, 0}
                    // a read from memory. Skipping 0 to 0 and a cache to itself leaves 20 captions
                    // for each button: 4 write-backs, 4 reads and 12 between caches.
                    if ((into == 0 && from == 0) || (into != 0 && into == from)) {
                        continue;
                    }
                    const QString caption = TransferCaption({into, from, block});
                    for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
                        QFont font = button->font();
                        // The font must be sized in points, since pointSizeF returns -1 for one
                        // sized in pixels.
                        font.setPointSizeF(font.pointSizeF() * scale);
                        const qreal width = QFontMetricsF(font).horizontalAdvance(caption);
                        // Dividing by the scale brings widths back to 96 dpi, so they can be
                        // compared with the unscaled room: 150 px at 1.5 counts as 100.
                        widest = std::max(widest, qCeil(width / scale));
                        QVERIFY2(width <= room * scale,
                                 qPrintable(QStringLiteral("'%1' is %2 px wide at %3x, room %4 px")
                                                .arg(caption)
                                                .arg(width)
                                                .arg(scale)
                                                .arg(room * scale)));
                    }
                }
            }
        }
        qInfo("the widest transfer caption takes %d px of at least %d", widest, narrowest);
    }

    void captionsRestoredOnTheTickThatFindsOne() {
        const auto buttons = form->BlockButtons();
        for (QPushButton* button : buttons) {
            button->setText(QStringLiteral("блок 0"));
        }
        // The ticks find 3, 2 and 1, and only the last may restore the captions. The queue is
        // empty, so no transfer caption replaces a number on that tick.
        BusyTicks = 3;
        form->Timer1Timer();
        form->Timer1Timer();
        QCOMPARE(form->Button1->text(), QStringLiteral("блок 0"));
        form->Timer1Timer();
        for (int n = 1; n <= 12; ++n) {
            QCOMPARE(buttons[n - 1]->text(), QString::number(n));
        }
    }

    void redraw_data() {
        QTest::addColumn<QString>("caches");
        QTest::addColumn<QStringList>("memos"); // MESI1, mesi2, mesi3, mesi4, KP1..KP4
        QTest::newRow("two lines of processor 1")
            << "M3 S7" << QStringList{"M\nS", "", "", "", "3\n7", "", "", ""};
        QTest::newRow("invalid lines are listed, each cache in its own memos")
            << "| I4 E5 | | S12" << QStringList{"", "I\nE", "", "S", "", "4\n5", "", "12"};
        QTest::newRow("twelve lines")
            << "| | M1 E2 S3 I4 M5 E6 S7 I8 M9 E10 S11 I12"
            << QStringList{"", "", "M\nE\nS\nI\nM\nE\nS\nI\nM\nE\nS\nI",    "",
                           "", "", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12", ""};
    }

    void redraw() {
        QFETCH(QString, caches);
        QFETCH(QStringList, memos);
        // Whatever the memos held before, typed text included, goes.
        for (QPlainTextEdit* memo : form->StateMemos()) {
            memo->setPlainText(QStringLiteral("typed"));
        }
        // StateMemos covers only the state columns, so a block memo is filled separately to show
        // that those are cleared as well.
        form->KP3->setPlainText(QStringLiteral("typed"));
        SeedCaches(caches.toStdString());
        BusyTicks = 1;
        form->Timer1Timer();
        // The order must match the memos column: four state memos first, then four block memos, so
        // cache 2 is checked at indexes 1 and 5.
        const QPlainTextEdit* shown[] = {form->MESI1, form->mesi2, form->mesi3, form->mesi4,
                                         form->KP1,   form->KP2,   form->KP3,   form->KP4};
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(shown[i]->toPlainText(), memos[i]);
        }
    }
};

QTEST_MAIN(WindowTicksTest)
#include "window_ticks_test.moc"
