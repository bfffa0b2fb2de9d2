// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Hovering over each control a student acts on shows a Russian explanation,
// with the points a student trips over where they belong; and each rule a tip
// states is what the window does when a student tries it.
#include "form1.h"
#include "window_driver.h"

#include "cache_notation.h"

#include <QAbstractScrollArea>
#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

// Holds the tooltips to two standards: a tip must contain certain phrases, and a rule it words
// must come true in the window. A hover event is sent to a control and the shown text read back;
// for a rule, the caches are then seeded and RunScript plays clicks, ticks and expectations. Qt
// Test runs init and cleanup around each data row, so a row starts with a newly opened window
// whose timer is stopped, and the model advances by a script's T steps. The control names in the
// tables are object names, looked up at run time.
class TeachingTipsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    // The tip a hover over the control shows: Qt sends the event to the widget
    // under the pointer, for a memo its viewport.
    QString ShownTip(const QString& control) {
        auto* widget = form->findChild<QWidget*>(control);
        // Failures come back as text in parentheses: the caller's search for a phrase then fails
        // and prints the reason, where a null pointer would crash the run.
        if (widget == nullptr) {
            return QStringLiteral("(no control %1)").arg(control);
        }
        QWidget* target = widget;
        if (auto* memo = qobject_cast<QAbstractScrollArea*>(widget)) {
            target = memo->viewport();
        }
        const QPoint at = target->rect().center();
        QHelpEvent hover(QEvent::ToolTip, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &hover);
        // The tip need not be up when sendEvent returns, so the event loop runs until it is.
        // Visibility and text belong to the whole application, not to this control: a tip left
        // over from an earlier hover would end the wait at once.
        if (!QTest::qWaitFor([] { return QToolTip::isVisible(); })) {
            return QStringLiteral("(no tip shown)");
        }
        return QToolTip::text();
    }

  private slots:
    void init() { QVERIFY(OpenWindow(form)); }
    void cleanup() {
        // Hides the application-wide tip so that the next row cannot read this row's text.
        QToolTip::hideText();
        form.reset();
    }

    void tips_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("mentions");
        const auto row = [](const QString& control, const QStringList& mentions) {
            QTest::newRow(qPrintable(control)) << control << mentions;
        };
        for (int p = 1; p <= 4; ++p) {
            const QString n = QString::number(p);
            row("RadioButton" + n, {"процессор" + n, "MESI"});
            // Object names are case-sensitive, and the first state memo is "MESI1" while the
            // others are "mesi2" to "mesi4".
            row(p == 1 ? QStringLiteral("MESI1") : "mesi" + n,
                {"M —", "E —", "S —", "I —", "«M 8» над «I 8»", "выбирает процессор" + n});
            row("KP" + n, {"кэша процессора" + n});
        }
        for (int b = 1; b <= 12; ++b) {
            const QString n = QString::number(b);
            // The blank after the number and the closing quote keep 1 from matching 10, 11 or 12.
            row("Button" + n, {"Блок " + n + " ", "запись из кэш", "чтение в кэш",
                               "«блок " + n + "»", "не выполнен"});
        }
        row("Button13", {"все блоки", "(M)"});
        row("rd", {"E", "S"});
        row("wr", {"M", "I"});
        row("cl", {"(M)", "одна копия S", "становится E"});
    }

    void tips() {
        QFETCH(QString, control);
        QFETCH(QStringList, mentions);
        const QString tip = ShownTip(control);
        for (const QString& mention : mentions) {
            QVERIFY2(tip.contains(mention), qPrintable(mention + " not in: " + tip));
        }
        // QString counts UTF-16 units, so a Cyrillic letter counts as one, not as its two UTF-8
        // bytes.
        QVERIFY2(tip.size() < 400, "a tooltip of a sentence or two");
    }

    void rulesTheTipsTeach_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("rule");   // as the tip words it
        QTest::addColumn<QString>("seed");   // the caches before, as SeedCaches takes them
        QTest::addColumn<QString>("script"); // the situation the rule speaks of, and its outcome
        QTest::addColumn<QStringList>("history"); // the sentences, where the rule names an order

        const auto row = [](const char* control, const char* rule, const char* seed,
                            const char* script, const QStringList& history = {}) {
            QTest::newRow(qPrintable(QString::fromUtf8(control) + ": " + QString::fromUtf8(rule)))
                << QString::fromUtf8(control) << QString::fromUtf8(rule) << QString::fromUtf8(seed)
                << QString::fromUtf8(script) << history;
        };
        // Reading.
        row("rd", "как E, если других копий нет", "", "R B5 T60 #1=E5");
        row("rd", "как E, если других копий нет", "| I5", "R B5 T60 #1=E5 #2=I5");
        row("rd", "иначе как S вместе с ними", "| E5", "R B5 T60 #1=S5 #2=S5");
        row("rd", "иначе как S вместе с ними", "| S5 | S5", "R B5 T60 #1=S5 #2=S5 #3=S5");
        // Two transfers in a row: after 1 tick the button shows cache 2 writing, after 21 it shows
        // cache 1 reading, and only then are the final states compared.
        row("rd", "изменённая копия (M) другого кэша сначала записывается в память", "| M5",
            "R B5 T1 @5=запись_из_кэш2 T20 @5=чтение_в_кэш1 T60 #1=S5 #2=S5");
        // Writing.
        row("wr", "блок в кэше выбранного процессора становится M, а его копии в других кэшах — I",
            "| S5 | S5", "W B5 T60 #1=M5 #2=I5 #3=I5");
        row("wr", "изменённая копия (M) другого кэша сначала записывается в память", "| M5",
            "W B5 T1 @5=запись_из_кэш2 T60 #1=M5 #2=I5");
        // Removing.
        row("cl", "убирает его из кэша выбранного процессора", "S3 E5 | E7",
            "X B5 T60 #1=S3 #2=E7");
        row("cl", "изменённый (M) — с записью в память", "M5", "X B5 T2 @5=запись_из_кэш1 T60 #1=");
        // The pair of rows marks the limit: of two S copies one is left and becomes E, while of
        // three two are left and stay S.
        row("cl", "Если после этого у блока остаётся одна копия S, она становится E", "S5 | S5",
            "X B5 T60 #1= #2=E5");
        row("cl", "Если после этого у блока остаётся одна копия S, она становится E",
            "S5 | S5 | S5", "X B5 T60 #1= #2=S5 #3=S5");
        // Clearing a cache.
        row("Button13", "все блоки по одному, сверху вниз", "E4 S9 M2 | S9", "C T200 #1= #2=E9",
            {"Из кэша процессора1 удалён блок №4", "Из кэша процессора1 удалён блок №9",
             "Из кэша процессора1 удалён блок №2"});
        row("Button13", "изменённые (M) при этом записываются в память", "E4 M2",
            "C T2 @2=запись_из_кэш1 T60 #1=");
        // A block's button and what it shows.
        row("Button7", "щелчок выполняет над ним выбранную операцию в кэше выбранного процессора",
            "", "P3 W B7 T60 #3=M7 #1=");
        row("Button5", "«чтение в кэш1» — блок идёт в кэш процессора1", "",
            "R B5 T1 @5=чтение_в_кэш1 T60 #1=E5");
        row("Button5", "«запись из кэш2» — кэш процессора2 пишет блок в память", "| M5",
            "W B5 T1 @5=запись_из_кэш2 T60 #2=I5");
        // Block 6 is clicked one tick into block 5's transfer. Its button shows the refusal, and
        // 60 ticks later cache 1 holds E5 alone, so the click was dropped and not queued.
        row("Button6", "«блок 6» значит, что щелчок пришёл во время показа передачи и не выполнен",
            "", "R B5 T1 B6 @6=блок_6 T60 #1=E5");
        // The state letters.
        row("MESI1", "M — блок изменён и есть только здесь", "| S5", "W B5 T60 #1=M5 #2=I5");
        // Button5 still reads plain "5" after two ticks: removing an unmodified copy shows no
        // write to memory, unlike the M5 row above.
        row("MESI1", "E — единственная копия, равная памяти", "E5", "X B5 T2 @5=5 T60 #1=");
        row("MESI1", "S — копии есть и в других кэшах", "| E5", "R B5 T60 #1=S5 #2=S5");
        // Processor 2's write leaves I5 in cache 1. When processor 1 then reads block 5, cache 2
        // first writes its M5 back, which shows that the stale copy was not used.
        row("MESI1", "I — копия устарела", "S5 | S5",
            "P2 W B5 T60 #1=I5 #2=M5 P1 R B5 T1 @5=запись_из_кэш2 T60 #1=S5 #2=S5");
        // Cache 1 reads blocks 3 and 8, and processor 2's writes make both stale. Processor 1's
        // own write of 8 must then give M8 over I8: block 3's row is gone, and the stale row of 8
        // stays below the new one.
        row("MESI1", "блок может значиться дважды, например «M 8» над «I 8»", "",
            "R B3 T60 R B8 T60 P2 W B3 T60 W B8 T60 P1 W B8 T60 #1=M8_I8");
        row("KP1", "При удалении блока строки под ним поднимаются", "E3 E5 E7",
            "X B5 T60 #1=E3_E7");
        row("RadioButton3", "следующие чтение, запись или удаление блока выполнит его кэш", "",
            "P3 R B5 T60 #3=E5 #1=");
    }

    void rulesTheTipsTeach() {
        QFETCH(QString, control);
        QFETCH(QString, rule);
        QFETCH(QString, seed);
        QFETCH(QString, script);
        QFETCH(QStringList, history);
        const QString tip = ShownTip(control);
        QVERIFY2(tip.contains(rule), qPrintable("the tip no longer says so: " + tip));
        QToolTip::hideText();

        // Seeding must follow the opening of the window, because creating a TForm1 empties the
        // cache table.
        SeedCaches(seed.toStdString());
        // RunScript returns an empty string on success, so a failing comparison prints the step
        // that went wrong.
        QCOMPARE(RunScript(*form, script), QString());
        if (!history.isEmpty()) {
            QCOMPARE(HistoryLines(*form), history);
        }
    }
};

QTEST_MAIN(TeachingTipsTest)
#include "teaching_tips_test.moc"
