// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes where each named control of the window stands, read from the real
// window built offscreen, for the scripts and page tests that click it:
//   mesi_control_places FILE
// FILE gets one JSON object keyed by the controls' object names, each
// {"x", "y", "width", "height"} in the window's client area at 96 dpi.
// Exit status 0; 1 when FILE cannot be written; 2 on a wrong command line.
#include "form1.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QWidget>

#include <cstdio>

namespace {

QJsonObject Places(const QWidget& window) {
    QJsonObject places;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        // Qt names the parts it builds inside a control (viewports, scroll bars) qt_*.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) {
            continue;
        }
        const QPoint origin = control->mapTo(&window, QPoint(0, 0));
        places.insert(name, QJsonObject{{QStringLiteral("x"), origin.x()},
                                        {QStringLiteral("y"), origin.y()},
                                        {QStringLiteral("width"), control->width()},
                                        {QStringLiteral("height"), control->height()}});
    }
    return places;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: mesi_control_places FILE\n", stderr);
        return 2;
    }
    // The places need no screen: the build may run where there is none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const TForm1 window;
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(Places(window)).toJson()) < 0 || !file.commit()) {
        std::fprintf(stderr, "mesi_control_places: %s: %s\n", argv[1],
                     qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
