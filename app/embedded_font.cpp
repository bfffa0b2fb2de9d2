// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "embedded_font.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <QtGlobal>

void RegisterEmbeddedFont() {
    static const bool registered = [] {
        // The resource sits in a library of objects: initialise it by name so
        // no linker can drop it.
        Q_INIT_RESOURCE(embedded_font);
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/window-font.ttf"));
        if (id < 0) {
            qWarning("The built-in Liberation Sans could not be loaded; captions may not fit.");
            return false;
        }
        // The page's copy is a cut of Liberation Sans under a name of its own:
        // asked for Liberation Sans, Qt takes it.
        const QString liberation = QStringLiteral("Liberation Sans");
        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
            if (family != liberation) {
                QFont::insertSubstitution(liberation, family);
            }
        }
        return true;
    }();
    static_cast<void>(registered);
}
