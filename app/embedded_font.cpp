// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "embedded_font.h"

#include <QFontDatabase>
#include <QString>
#include <QtGlobal>

void RegisterEmbeddedFont() {
    static const bool registered = [] {
        // The resource sits in a library of objects: initialise it by name so
        // no linker can drop it.
        Q_INIT_RESOURCE(embedded_font);
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
        if (id < 0) {
            qWarning("The built-in Liberation Sans could not be loaded; captions may not fit.");
        }
        return id >= 0;
    }();
    static_cast<void>(registered);
}
