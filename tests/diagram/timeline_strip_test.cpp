// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The timeline's strip scrolled along a long session: a click on a cell goes
// to the step that cell shows, not to the one it would show unscrolled.
#include "timeline.h"
#include "timeline_strip.h"

#include "machine.h"
#include "protocol.h"

#include <QSignalSpy>
#include <QtTest>

class TimelineStripTest : public QObject {
    Q_OBJECT

  private slots:
    void aClickGoesToTheStepInSight_data() {
        QTest::addColumn<int>("current");
        QTest::newRow("the start, unscrolled") << 1;
        QTest::newRow("the middle of the session") << 40;
        QTest::newRow("its end") << 60;
    }
    void aClickGoesToTheStepInSight() {
        QFETCH(int, current);
        // Sixty removals of a block no cache holds: steps that leave the machine as it was.
        const Machine machine = StartingMachine(protocolMesi);
        Timeline timeline;
        timeline.Start(machine);
        for (int i = 0; i < 60; ++i) {
            timeline.Add({1, opEvict, 5}, machine);
        }
        TimelineStrip strip(timeline, nullptr);
        strip.resize(strip.sizeHint());
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        strip.SetCurrent(static_cast<std::size_t>(current));
        const std::size_t first = strip.First();
        QCOMPARE(first == 1, current == 1); // scrolled but at the start

        QSignalSpy chosen(&strip, &TimelineStrip::Chosen);
        QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(2, strip.height() / 2));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).value<std::size_t>(), first);
    }
};

QTEST_MAIN(TimelineStripTest)
#include "timeline_strip_test.moc"
