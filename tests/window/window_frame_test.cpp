// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's frame on the screen: at its place when the screen holds it, else
// as near as fits; never smaller than its controls; its own icon. A window has
// a frame only under a window manager: the framed rows run on the tests' own
// desktop (tests/desktop), and are skipped offscreen.
#include "form1.h"
#include "window_behaviours.h"
#include "window_driver.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QScreen>
#include <QtTest>

namespace {

const QSize OuterSize(631, 479);
// The window manager's answers, on a machine that may be loaded.
constexpr int ManagerMs = 15000;

bool Framed(const QWidget& window) {
    return window.frameGeometry().size() != window.size();
}

} // namespace

class WindowFrameTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;

    // Opens the window on the desktop and waits until the window manager has
    // framed it and the window has fitted its outer size to the frame.
    bool OpenFramed() {
        if (!OpenWindow(form)) {
            return false;
        }
        return QTest::qWaitFor(
            [this] { return Framed(*form) && form->frameGeometry().size() == OuterSize; },
            ManagerMs);
    }

  private slots:
    void cleanup() { form.reset(); }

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

    void framedPlacement_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("1024x768: at its place") << QRect(0, 0, 1024, 768) << QPoint(77, 78);
        QTest::newRow("1024x768 at 1.5: moves up and left, the whole frame on the screen")
            << QRect(0, 0, 683, 512) << QPoint(52, 33);
    }

    void framedPlacement() {
        QFETCH(QRect, available);
        QFETCH(QPoint, topLeft);
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs a window manager: runs on the tests' desktop");
        }
        if (QGuiApplication::primaryScreen()->availableGeometry() != available) {
            QSKIP("the desktop's screen is another row's");
        }
        QVERIFY2(OpenFramed(), "the window manager never framed the window, or its outer size "
                               "never became the layout's");
        QTRY_COMPARE_WITH_TIMEOUT(form->frameGeometry(), QRect(topLeft, OuterSize), ManagerMs);
        QVERIFY(available.contains(form->frameGeometry()));
        // The frame takes its part of the outer size from the client area.
        QVERIFY(form->width() < OuterSize.width() && form->height() < OuterSize.height());
    }

    void movedStaysWhereMoved_data() {
        QTest::addColumn<QPoint>("to");
        QTest::newRow("to the screen's corner") << QPoint(0, 0);
        QTest::newRow("right and down") << QPoint(40, 20);
    }

    void movedStaysWhereMoved() {
        // The window manager moves the frame as a user's drag does; the window
        // fits itself to the screen once, and never pulls itself back.
        QFETCH(QPoint, to);
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs a window manager: runs on the tests' desktop");
        }
        QVERIFY(OpenFramed());
        form->move(to);
        // Qt takes a move or a resize as done at once, and learns the window
        // manager's answers after it: on a loaded machine late, a size the
        // window had before the fit among them. Only the last answer counts.
        QTRY_COMPARE_WITH_TIMEOUT(form->frameGeometry(), QRect(to, OuterSize), ManagerMs);
        QTest::qWait(500); // time for a pull back, if there is one
        QTRY_COMPARE_WITH_TIMEOUT(form->frameGeometry(), QRect(to, OuterSize), ManagerMs);
    }

    void minimumSizeHoldsEveryControl() {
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

    void ownIcon_data() {
        QTest::addColumn<int>("size");
        // Every PNG of data/icons: each one a size of its own, none scaled from another.
        for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
            QTest::newRow(qPrintable(QStringLiteral("%1x%1").arg(size))) << size;
        }
    }

    void ownIcon() {
        QFETCH(int, size);
        TForm1 window;
        const QIcon icon = window.windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        QCOMPARE(QImage(QStringLiteral(":/icons/%1.png").arg(size)).size(), QSize(size, size));
        QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
    }

    void everyShippedIconIsInTheWindowIcon() {
        TForm1 window;
        const QList<QSize> sizes = window.windowIcon().availableSizes();
        const QStringList shipped = QDir(QStringLiteral(":/icons")).entryList({"*.png"});
        QVERIFY(!shipped.isEmpty());
        for (const QString& png : shipped) {
            const QSize size = QImage(":/icons/" + png).size();
            QVERIFY2(sizes.contains(size), qPrintable(png));
        }
    }
};

QTEST_MAIN(WindowFrameTest)
#include "window_frame_test.moc"
