// Hovering over each control a student acts on shows a Russian explanation,
// with the points a student trips over where they belong.
#include "form1.h"
#include "window_driver.h"

#include <QAbstractScrollArea>
#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

class TeachingTipsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

  private slots:
    void init() { QVERIFY(OpenWindow(form)); }
    void cleanup() {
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
            row(p == 1 ? QStringLiteral("MESI1") : "mesi" + n,
                {"M —", "E —", "S —", "I —", "«M 8» над «I 8»", "выбирает процессор" + n});
            row("KP" + n, {"кэша процессора" + n});
        }
        for (int b = 1; b <= 12; ++b) {
            const QString n = QString::number(b);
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
        auto* widget = form->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        // Qt sends the event to the widget under the pointer: a memo's viewport.
        QWidget* target = widget;
        if (auto* memo = qobject_cast<QAbstractScrollArea*>(widget)) {
            target = memo->viewport();
        }
        const QPoint at = target->rect().center();
        QHelpEvent hover(QEvent::ToolTip, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &hover);

        QTRY_VERIFY(QToolTip::isVisible());
        const QString tip = QToolTip::text();
        for (const QString& mention : mentions) {
            QVERIFY2(tip.contains(mention), qPrintable(mention + " not in: " + tip));
        }
        QVERIFY2(tip.size() < 400, "a tooltip of a sentence or two");
    }
};

QTEST_MAIN(TeachingTipsTest)
#include "teaching_tips_test.moc"
