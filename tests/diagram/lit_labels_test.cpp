// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the diagram draws of a step: each lit arrow's label of the rule taken
// in bold, the rest of the labels faint, the other cache's by the state its
// copy had before the step. Held against the text the painter draws, so that
// it holds however the step's arrows are found.
#include "diagram_painter.h"
#include "diagram_view.h"
#include "diagram_window.h"
#include "window_driver.h"

#include "form1.h"

#include "busy_countdown.h"
#include "cache_notation.h"
#include "protocol.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

// Draws nothing and keeps the words drawn, each with whether it was bold.
class TextEngine : public QPaintEngine {
  public:
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override {
        (item.font().bold() ? Bold : Plain) << item.text();
    }
    Type type() const override { return User; }

    QStringList Bold;
    QStringList Plain;
};

class TextDevice : public QPaintDevice {
  public:
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

    mutable TextEngine engine;
};

} // namespace

class LitLabelsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    std::unique_ptr<DiagramWindow> window;

  private slots:
    void cleanup() {
        window.reset();
        form.reset();
        ResetModel();
    }

    void theOtherCachesLabelIsItsStateBefore_data() {
        QTest::addColumn<int>("protocol");
        QTest::addColumn<QString>("bold");  // in the lit label, in bold
        QTest::addColumn<QString>("faint"); // a label of another arrow, not lit
        QTest::newRow("MESI: M gives way to S, written back")
            << int{protocolMesi} << "BusRd / Flush в ОП"
            << "BusRdX / Flush в ОП";
        QTest::newRow("MOESI: M becomes O, sent to the cache")
            << int{protocolMoesi} << "BusRd / Flush в кэш"
            << "BusRdX / Flush в кэш";
    }
    void theOtherCachesLabelIsItsStateBefore() {
        QFETCH(int, protocol);
        QFETCH(QString, bold);
        QFETCH(QString, faint);
        QVERIFY(OpenWindow(form));
        CurrentProtocol = static_cast<std::uint8_t>(protocol);
        window = std::make_unique<DiagramWindow>(*form);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Processor 1 writes block 5, processor 2 reads it from its Modified copy.
        for (const char* script : {"W B5", "P2 R B5"}) {
            QCOMPARE(RunScript(*form, script), QString());
            for (int tick = 0; tick < 400 && BusyTicks != 0; ++tick) {
                form->Timer1Timer();
            }
            QCoreApplication::processEvents();
        }
        QCOMPARE(window->Current(), std::size_t{2});

        const auto* view = window->findChild<DiagramView*>(QStringLiteral("View"));
        QVERIFY(view != nullptr);
        // A label may be cut into rows: its words run on, one blank between.
        const auto drawn = [&](const StepLight* light) {
            TextDevice device;
            QPainter painter(&device);
            PaintDiagram(painter, view->Layout(), light);
            painter.end();
            return std::pair{device.engine.Bold.join(QLatin1Char(' ')).simplified(),
                             device.engine.Plain.join(QLatin1Char(' ')).simplified()};
        };
        const auto [drawnBold, drawnPlain] = drawn(view->Shown());
        // Another arrow may carry the same words (MOESI's O answers a read as
        // M does): lit, the step's arrow leaves the plain ones one fewer.
        const QString unlitPlain = drawn(nullptr).second;
        QVERIFY2(drawnBold.contains(bold), qPrintable(drawnBold));
        QCOMPARE(drawnPlain.count(bold), unlitPlain.count(bold) - 1);
        QVERIFY2(drawnPlain.contains(faint), qPrintable(drawnPlain));
        QVERIFY2(drawnBold.contains(QStringLiteral("PrRd / BusRd")), qPrintable(drawnBold));
    }
};

QTEST_MAIN(LitLabelsTest)
#include "lit_labels_test.moc"
