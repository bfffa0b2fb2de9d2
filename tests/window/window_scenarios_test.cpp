// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole click sequences through the real window, as a student makes them:
// clicks at each control, the tick handler between them, and the captions,
// memos and history checked at the ticks that matter.
#include "form1.h"
#include "window_driver.h"

#include "busy_countdown.h"
#include "cache_notation.h"
#include "transfer_queue.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Plays sequences of clicks and ticks against a freshly opened window and compares captions, memos
// and history with fixed expectations. The main scenarios seed the caches, draw them with one tick
// and pass a script to RunScript, which returns an empty string when its checks hold. The history
// is then compared as a whole, so an extra line fails as surely as a missing one. The tick counts
// rest on BusyTicks: an access sets it to 1, an eviction or clearing that removes something sets
// it to 2, and each queued transfer holds the redraw back by another 20 ticks.
class WindowScenariosTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

  private slots:
    // Qt Test calls this before each data row too, so no row sees another row's window, and it
    // skips the test body when the check fails.
    void init() { QVERIFY(OpenWindow(form)); }
    void cleanup() { form.reset(); }

    // In a seed, "|" separates the caches and spaces separate their lines. In a script, "@5="
    // checks button 5's caption and "#1=" the lines shown for cache 1, with underscores standing
    // for spaces.
    void scenarios_data() {
        QTest::addColumn<QString>("seed"); // caches before the first click, shown at once
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("history");

        // A read from memory takes 1 + 20 = 21 ticks. The last read takes 1 + 20 + 20 = 41,
        // because cache 3 must write its Modified copy back before cache 1 can read it.
        QTest::newRow("four steps on block 5")
            << ""
            << "P1 R B5 @5= busy=1 T1 @5=чтение_в_кэш1 #1= T19 #1= T1 @5=5 #1=E5 "
               "P2 B5 T21 #1=S5 #2=S5 "
               "P3 W B5 T1 @5=чтение_в_кэш3 T20 #1=I5 #2=I5 #3=M5 "
               "P1 R B5 @5= T1 @5=запись_из_кэш3 T20 @5=чтение_в_кэш1 #3=M5 T20 @5=5 "
               "#1=S5 #2=I5 #3=S5 busy=0"
            << QStringList{
                   "В кэш процессора1 записан блок №5", "В кэш процессора2 записан блок №5",
                   "В кэш процессора3 записан и модифицирован блок №5",
                   "Из кэша процессора3 блок №5 записан в ОП, а из ОП записан в кэш процессора1"};
        QTest::newRow("read hit: caption gone for one tick, nothing logged")
            << "E5"
            << "B5 @5= busy=1 T1 @5=5 #1=E5 busy=0" << QStringList{};
        // Block 5 is expected twice: the new M5 stands where I3 was, and the old S5 stays listed
        // as Invalid. No transfer is queued, so one tick completes the write.
        QTest::newRow("write on {I,3},{S,5}")
            << "I3 S5 | S5"
            << "W B5 T1 #1=M5_I5 #2=I5 busy=0"
            << QStringList{"В кэше процессора1 модифицирован блок №5"};
        QTest::newRow("write that takes a Modified copy")
            << "| M8"
            << "W B8 T1 @8=запись_из_кэш2 T20 @8=чтение_в_кэш1 T20 #1=M8 #2=I8"
            << QStringList{"Из кэша процессора2 блок №8 записан в ОП, а из ОП в кэш процессора1 "
                           "и модифицирован там"};
        // The click on block 7 comes with 20 ticks left, so it only changes that button's caption
        // to "блок 7", which the next restoring tick clears. The same click is accepted once the
        // countdown has reached 0.
        QTest::newRow("refused while busy, and the pending transfer keeps its button")
            << "| M5"
            << "B5 T1 @5=запись_из_кэш2 B7 @7=блок_7 T19 @7=блок_7 @5=запись_из_кэш2 "
               "T1 @7=7 @5=чтение_в_кэш1 T20 #1=S5 #2=S5 B7 @7= T1 @7=чтение_в_кэш1 T20 #1=S5_E7"
            << QStringList{
                   "Из кэша процессора2 блок №5 записан в ОП, а из ОП записан в кэш процессора1",
                   "В кэш процессора1 записан блок №7"};
        QTest::newRow("evicting one of two Shared copies leaves the other Exclusive")
            << "S7 | S7"
            << "X B7 @7=7 busy=2 T2 #1= #2=E7" << QStringList{"Из кэша процессора1 удалён блок №7"};
        // The last holder turns Exclusive only when it is alone: after the first eviction two
        // copies remain and both stay Shared.
        QTest::newRow("evicting Shared copies of three holders, one by one")
            << "S7 | S7 | S7"
            << "X B7 T2 #2=S7 #3=S7 P2 B7 T2 #2= #3=E7"
            << QStringList{"Из кэша процессора1 удалён блок №7",
                           "Из кэша процессора2 удалён блок №7"};
        QTest::newRow("evicting a block the cache does not hold")
            << "E5 S7"
            << "X B9 busy=0 T5 #1=E5_S7" << QStringList{};
        // Only the two Modified lines need a write-back, so the redraw comes at tick 2 + 20 + 20 =
        // 42, yet the history names all three lines. The memo keeps the old lines until then.
        QTest::newRow("clearing {M,4},{I,9},{M,2}")
            << "| M4 I9 M2 | I9"
            << "P2 C busy=2 T1 @4=4 T1 @4=запись_из_кэш2 #2=M4_I9_M2 T20 @4=4 "
               "@2=запись_из_кэш2 T19 #2=M4_I9_M2 T1 @2=2 #2= #3=I9 busy=0"
            << QStringList{"Из кэша процессора2 удалён блок №4",
                           "Из кэша процессора2 удалён блок №9",
                           "Из кэша процессора2 удалён блок №2"};
        QTest::newRow("clearing an empty cache") << "M1"
                                                 << "P3 C busy=0 T3 #1=M1" << QStringList{};
        // Unlike an access, an eviction is accepted during a show and sets the countdown back to
        // 2. The first caption therefore lasts 7 ticks instead of 20, and the write-back of block
        // 3 queues behind the read already waiting.
        QTest::newRow("eviction while a transfer is on show")
            << "M3 | M5"
            << "B5 T1 @5=запись_из_кэш2 T5 X B3 busy=2 T1 @5=запись_из_кэш2 "
               "T1 @5=чтение_в_кэш1 @3=3 T20 @5=5 @3=запись_из_кэш1 T20 @3=3 #1=S5 #2=S5"
            << QStringList{
                   "Из кэша процессора2 блок №5 записан в ОП, а из ОП записан в кэш процессора1",
                   "Из кэша процессора1 удалён блок №3"};
    }

    void scenarios() {
        QFETCH(QString, seed);
        QFETCH(QString, script);
        QFETCH(QStringList, history);
        SeedCaches(seed.toStdString());
        // Seeding does not touch the memos, and an idle tick would not redraw them. A countdown of
        // 1 makes the next tick draw them and end at 0, so the script's first click is accepted.
        BusyTicks = 1;
        form->Timer1Timer(); // show the seeded caches

        QCOMPARE(RunScript(*form, script), QString());
        QCOMPARE(HistoryLines(*form), history);
    }

    // Swapping the bodies of two block handlers would pass every scenario above
    // that uses neither of them.
    void eachBlockButtonActsOnItsOwnBlock_data() {
        QTest::addColumn<int>("block");
        for (int n = 1; n <= 12; ++n) {
            QTest::newRow(qPrintable(QStringLiteral("Button%1 names block №%1").arg(n))) << n;
        }
    }

    void eachBlockButtonActsOnItsOwnBlock() {
        QFETCH(int, block);
        const QString n = QString::number(block);
        // The script names no processor or operation, so it also relies on a new window starting
        // with processor 1 and reading.
        QCOMPARE(RunScript(*form, "B" + n + " @" + n + "= T21 @" + n + "=" + n + " #1=E" + n),
                 QString());
        QCOMPARE(HistoryLines(*form), QStringList{"В кэш процессора1 записан блок №" + n});
    }

    void memoClickSelectsTheProcessorForTheNextAccess() {
        // A text edit receives mouse events through its viewport, so the click has to be sent
        // there and not to the memo itself.
        QTest::mouseClick(form->mesi3->viewport(), Qt::LeftButton);
        QCOMPARE(RunScript(*form, "W B6 T21 #3=M6 #1="), QString());
        QCOMPARE(HistoryLines(*form),
                 QStringList{"В кэш процессора3 записан и модифицирован блок №6"});
    }

    void fourteenPendingTransfersAreEachShownOnce() {
        // Processor 1 writes its twelfth block, which processor 2 holds Modified,
        // and clears its cache before either transfer of the write was shown.
        SeedCaches("M1 M2 M3 M4 M5 M6 M7 M8 M9 M10 M11 | M12");
        QCOMPARE(RunScript(*form, "W B12 C busy=2"), QString());
        // Entries are separated by single spaces, so spaces plus one gives their number: 2
        // transfers for the write and 12 write-backs, which fill the queue exactly.
        QCOMPARE(QString::fromStdString(DescribeQueue()).count(' ') + 1, QueueCapacity);

        QStringList expected = {"12 запись из кэш2", "12 чтение в кэш1"};
        for (int block = 1; block <= 12; ++block) {
            expected << QStringLiteral("%1 запись из кэш1").arg(block);
        }
        // On each tick that starts a show, exactly one button leaves its number.
        QStringList shown;
        const auto buttons = form->BlockButtons();
        int tick = 0;
        // The limit of 400 only stops a countdown that never ends; the expected run is 282 ticks.
        for (; tick < 400 && BusyTicks != 0; ++tick) {
            form->Timer1Timer();
            QStringList changed;
            for (int n = 1; n <= 12; ++n) {
                if (buttons[n - 1]->text() != QString::number(n)) {
                    changed << QString::number(n) + " " + buttons[n - 1]->text();
                }
            }
            // The countdown stands at ShowTicks only right after a show has begun, so each
            // transfer is recorded once and not on all 20 of its ticks.
            if (BusyTicks == ShowTicks) {
                QCOMPARE(changed.size(), 1);
                shown << changed;
            }
        }
        QCOMPARE(shown, expected);
        QCOMPARE(BusyTicks, 0);
        QCOMPARE(tick, 2 + 14 * 20);
        QCOMPARE(ShownCache(*form, 1), QString());
        QCOMPARE(ShownCache(*form, 2), QStringLiteral("I12"));
        // One line for the write, which covers both of its transfers, and one for each of the 12
        // blocks cleared.
        QCOMPARE(HistoryLines(*form).size(), 13);
    }
};

// The macro supplies a main with the QApplication that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(WindowScenariosTest)
#include "window_scenarios_test.moc"
