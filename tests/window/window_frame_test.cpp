// The window's frame on the screen: at its place when the screen holds it, else
// as near as fits; never smaller than its controls; its own icon.
#include "form1.h"
#include "window_behaviours.h"
#include "window_driver.h"

#include <QIcon>
#include <QtTest>

class WindowFrameTest : public QObject {
    Q_OBJECT

  private slots:
    void placement_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("a large screen: stays") << QRect(0, 0, 1600, 1200) << QPoint(77, 78);
        QTest::newRow("just holds it: stays") << QRect(0, 0, 708, 557) << QPoint(77, 78);
        QTest::newRow("1024x768 at 1.5: moves up and left")
            << QRect(0, 0, 683, 512) << QPoint(52, 33);
        QTest::newRow("one pixel short on the right") << QRect(0, 0, 707, 557) << QPoint(76, 78);
        QTest::newRow("a panel at the left") << QRect(100, 0, 1000, 800) << QPoint(100, 78);
        QTest::newRow("a panel at the top") << QRect(0, 100, 1000, 800) << QPoint(77, 100);
        QTest::newRow("smaller than the window: title bar on screen")
            << QRect(0, 0, 600, 400) << QPoint(0, 0);
        QTest::newRow("narrower only") << QRect(0, 0, 600, 768) << QPoint(0, 78);
        QTest::newRow("a screen right of the first")
            << QRect(1920, 0, 1024, 768) << QPoint(1920, 78);
    }

    void placement() {
        QFETCH(QRect, available);
        QFETCH(QPoint, topLeft);
        const QPoint placed = FittedTopLeft(QRect(77, 78, 631, 479), available);
        QCOMPARE(placed, topLeft);
        QVERIFY(available.contains(QRect(placed, QSize(631, 479))) || available.width() < 631 ||
                available.height() < 479);
    }

    void minimumSizeHoldsEveryControl() {
        std::unique_ptr<TForm1> form;
        QVERIFY(OpenWindow(form));
        form->resize(100, 100);
        QTRY_COMPARE(form->size(), form->minimumSize());
        int controls = 0;
        for (const QWidget* child : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            ++controls;
            QVERIFY2(form->rect().contains(child->geometry()), qPrintable(child->objectName()));
        }
        QCOMPARE(controls, 36);
        // Panel1's right edge and bottom, nothing more.
        QCOMPARE(form->minimumSize(), QSize(609, 441));
    }

    void ownIcon() {
        TForm1 form;
        const QIcon icon = form.windowIcon();
        QVERIFY(!icon.isNull());
        for (const int size : {16, 32, 48, 256}) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                     qPrintable(QString::number(size)));
            QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
        }
    }
};

QTEST_MAIN(WindowFrameTest)
#include "window_frame_test.moc"
