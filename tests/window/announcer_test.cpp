// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader is told as a lesson runs: one phrase per step of the
// window, the history sentence with the transfers it queued, a refusal at
// once, nothing while the window is idle, and never a transfer twice; each
// phrase sent as the accessibility event that a screen reader speaks from.
#include "announcer.h"
#include "form1.h"
#include "window_driver.h"

#include "cache_notation.h"

#include <QAccessible>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// What the accessibility bridge would send a screen reader: the phrase of each
// event that makes one speak. Qt 6.8 and later: an announcement. Older Qt: the
// notification showing itself, read by its name at that moment.
QStringList spokenOnTheBus;

void RecordSpeech(QAccessibleEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement) {
        spokenOnTheBus << static_cast<QAccessibleAnnouncementEvent*>(event)->message();
    }
#else
    if (event->type() == QAccessible::ObjectShow && event->object() != nullptr &&
        event->accessibleInterface() != nullptr &&
        event->accessibleInterface()->role() == QAccessible::Notification) {
        spokenOnTheBus << event->accessibleInterface()->text(QAccessible::Name);
    }
#endif
}

} // namespace

class AnnouncerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    Announcer* WindowAnnouncer() const { return FindAnnouncer(form.get()); }

  private slots:
    void init() {
        QVERIFY(OpenWindow(form));
        spokenOnTheBus.clear();
        QAccessible::installUpdateHandler(RecordSpeech);
    }
    void cleanup() {
        QAccessible::installUpdateHandler(nullptr);
        form.reset();
    }

    void phrases_data() {
        QTest::addColumn<QString>("seed"); // processor 1's cache, as SeedCache takes it
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("phrases");

        QTest::newRow("write miss: the sentence with its read, at the first tick")
            << ""
            << "W B5 T1 T20"
            << QStringList{"В кэш процессора1 записан и модифицирован блок №5. чтение в кэш1"};
        QTest::newRow("read of a Modified copy: both transfers in one phrase")
            << "M5"
            << "P2 R B5 T1 T20 T20"
            << QStringList{"Из кэша процессора1 блок №5 записан в ОП, а из ОП записан в кэш "
                           "процессора2. запись из кэш1, чтение в кэш2"};
        QTest::newRow("nothing before the access's first tick") << "M5"
                                                                << "P2 R B5" << QStringList{};
        QTest::newRow("write hit: the sentence alone, at the redraw")
            << "E5"
            << "W B5 T1" << QStringList{"В кэше процессора1 модифицирован блок №5"};
        QTest::newRow("read hit: no sentence, nothing said") << "E5"
                                                             << "R B5 T1" << QStringList{};
        QTest::newRow("refused click: at once, on its own")
            << "M5"
            << "P2 R B5 T1 B6"
            << QStringList{"Из кэша процессора1 блок №5 записан в ОП, а из ОП записан в кэш "
                           "процессора2. запись из кэш1, чтение в кэш2",
                           "блок 6"};
        QTest::newRow("eviction of a Modified line: with its write-back, on the second tick")
            << "M5"
            << "X B5 T1" << QStringList{};
        QTest::newRow("eviction, then its write-back")
            << "M5"
            << "X B5 T2 T20" << QStringList{"Из кэша процессора1 удалён блок №5. запись из кэш1"};
        QTest::newRow("eviction while a transfer shows: its write-back spoken when shown")
            << "M5 M7"
            << "P2 R B5 T1 P1 X B7 T2 T20"
            << QStringList{"Из кэша процессора1 блок №5 записан в ОП, а из ОП записан в кэш "
                           "процессора2. запись из кэш1, чтение в кэш2",
                           "Из кэша процессора1 удалён блок №7", "запись из кэш1"};
        QTest::newRow("clearing a cache: every sentence and write-back in one phrase")
            << "M4 S9 M2"
            << "C T2 T20 T20 T20"
            << QStringList{"Из кэша процессора1 удалён блок №4. Из кэша процессора1 удалён "
                           "блок №9. Из кэша процессора1 удалён блок №2. запись из кэш1, "
                           "запись из кэш1"};
        QTest::newRow("evicting a block not held says nothing") << "M5"
                                                                << "X B7 T30" << QStringList{};
    }

    void phrases() {
        QFETCH(QString, seed);
        QFETCH(QString, script);
        QFETCH(QStringList, phrases);

        SeedCache(1, seed.toStdString());
        QSignalSpy spoken(WindowAnnouncer(), &Announcer::Announced);
        QCOMPARE(RunScript(*form, script), QString());
        QStringList heard;
        for (const QList<QVariant>& call : spoken) {
            heard << call.at(0).toString();
        }
        QCOMPARE(heard, phrases);
        // The events a screen reader speaks from, one for each phrase. Qt sends
        // them only where a screen reader may listen: on the tests' desktop,
        // which has an accessibility bus, not offscreen.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QVERIFY2(QAccessible::isActive(), "no accessibility bus on the desktop");
            QCOMPARE(spokenOnTheBus, phrases);
        }
    }

    void theDisplayIsTheSameAsWithoutAScreenReader() {
        // The captions still show each transfer; the history gains its one line.
        SeedCache(1, "M5");
        QCOMPARE(RunScript(*form, "P2 R B5 @5= T1 @5=запись_из_кэш1 T20 @5=чтение_в_кэш2 T20 @5=5"),
                 QString());
        QCOMPARE(HistoryLines(*form).size(), 1);
    }

    void blockButtonsKeepTheirNumberAsName() {
        // A transfer or a refusal on the caption is announced, not renamed.
        SeedCache(1, "M5");
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(form->Button5);
        QCOMPARE(RunScript(*form, "P2 R B5 T1 @5=запись_из_кэш1"), QString());
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("5"));
        QCOMPARE(RunScript(*form, "B5 @5=блок_5"), QString());
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("5"));
        QCOMPARE(button->text(QAccessible::Description),
                 QStringLiteral("Блок оперативной памяти 5"));
    }

    void theWindowHasNoNewControl() {
        // The announcer is no widget: nothing on screen, no tab stop.
        QVERIFY(WindowAnnouncer() != nullptr);
        QVERIFY(!WindowAnnouncer()->isWidgetType());
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    void theNotificationIsTheWindowsLastChild() {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
        QAccessibleInterface* last = window->child(window->childCount() - 1);
        QVERIFY(last != nullptr);
        QCOMPARE(last->role(), QAccessible::Notification);
        QCOMPARE(last->parent(), window);
        QCOMPARE(window->indexOfChild(last), window->childCount() - 1);
        QCOMPARE(last->text(QAccessible::Name), QString());
        QCOMPARE(RunScript(*form, "W B5 T1"), QString());
        QCOMPARE(
            last->text(QAccessible::Name),
            QStringLiteral("В кэш процессора1 записан и модифицирован блок №5. чтение в кэш1"));
    }
#endif
};

QTEST_MAIN(AnnouncerTest)
#include "announcer_test.moc"
