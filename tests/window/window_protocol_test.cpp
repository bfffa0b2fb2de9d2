// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window under each protocol: its title, the state columns' labels and
// what a screen reader says of them, the letters in the memos and the caption
// of a transfer from cache to cache; and a change of protocol, which only an
// idle window with empty caches takes.
#include "form1.h"
#include "window_driver.h"

#include "cache_notation.h"
#include "protocol.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

class WindowProtocolTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    QList<QLabel*> StateLabels() const {
        return {form->Label3, form->Label5, form->Label7, form->Label9};
    }

  private slots:
    void cleanup() {
        form.reset();
        CurrentProtocol = protocolMesi;
    }

    void namesItsProtocol_data() {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("letters"); // as the state memos' description lists them
        QTest::newRow("MESI, as always") << int{protocolMesi} << "Form1"
                                         << "M, E, S или I";
        QTest::newRow("MSI") << int{protocolMsi} << "Form1 — MSI"
                             << "M, S или I";
        QTest::newRow("MOESI") << int{protocolMoesi} << "Form1 — MOESI"
                               << "M, O, E, S или I";
    }
    void namesItsProtocol() {
        QFETCH(int, protocol);
        QFETCH(QString, letters);
        // As the program starts it: the protocol first, then the window.
        QVERIFY(OpenWindow(form));
        form.reset();
        CurrentProtocol = static_cast<std::uint8_t>(protocol);
        form = std::make_unique<TForm1>();
        QTEST(form->windowTitle(), "title");
        const QString name = QString::fromUtf8(ProtocolName(CurrentProtocol));
        const QList<QRect> mesiPlaces = {
            {20, 228, 26, 13}, {114, 228, 26, 13}, {212, 228, 26, 13}, {307, 228, 26, 13}};
        for (int i = 0; i < ProcessorCount; ++i) {
            QLabel* label = StateLabels()[i];
            QCOMPARE(label->text(), name);
            // It holds its name as MESI's place holds «MESI»; its end stays
            // where MESI's is, clear of «Кэш».
            const QFontMetrics metrics = label->fontMetrics();
            QVERIFY(label->width() - metrics.horizontalAdvance(name) >=
                    mesiPlaces[i].width() - metrics.horizontalAdvance(QStringLiteral("MESI")));
            QCOMPARE(label->geometry().right(), mesiPlaces[i].right());
            if (protocol != protocolMoesi) {
                QCOMPARE(label->geometry(), mesiPlaces[i]);
            }
            QPlainTextEdit* memo = form->StateMemos()[i];
            QCOMPARE(memo->accessibleName(),
                     QStringLiteral("Процессор%1, %2").arg(i + 1).arg(name));
            QCOMPARE(
                memo->accessibleDescription(),
                QStringLiteral("Состояния строк кэша процессора%1: %2").arg(i + 1).arg(letters));
        }
        QCOMPARE(form->accessibleDescription(),
                 QStringLiteral("Симулятор протокола когерентности кэшей ") + name);
    }

    // A read of a Modified copy under MOESI: the owner sends it from cache to
    // cache, and the memos show O beside S.
    void moesiShowsTheOwnerAndTheTransferBetweenCaches() {
        QVERIFY(OpenWindow(form));
        QVERIFY(form->UseProtocol(protocolMoesi));
        QCOMPARE(RunScript(*form, "P1 W B5 T200 P2 R B5 T1 @5=из_кэш1_в_кэш2 #1=M5 T20 #1=O5 "
                                  "#2=S5 busy=0"),
                 QString());
        QCOMPARE(HistoryLines(*form).last(),
                 QStringLiteral("Из кэша процессора1 блок №5 передан в кэш процессора2"));
    }

    void aChangeOfProtocolWaitsForEmptyCaches() {
        QVERIFY(OpenWindow(form));
        QCOMPARE(RunScript(*form, "P1 R B5 T200"), QString());
        QVERIFY(!form->UseProtocol(protocolMsi)); // its E5 is no state of MSI's
        QCOMPARE(CurrentProtocol, protocolMesi);
        QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(RunScript(*form, "C T200 #1="), QString());
        QVERIFY(form->UseProtocol(protocolMoesi));
        QCOMPARE(form->windowTitle(), QStringLiteral("Form1 — MOESI"));
        QCOMPARE(form->Label3->text(), QStringLiteral("MOESI"));
        QVERIFY(form->UseProtocol(protocolMesi));
        QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(form->Label3->geometry(), QRect(20, 228, 26, 13));
    }
};

QTEST_MAIN(WindowProtocolTest)
#include "window_protocol_test.moc"
