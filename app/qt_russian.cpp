// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's own texts, such as the memos' context menu, in Russian like the rest of
// the window. Qt's catalogue is looked for where Qt keeps it, then beside the
// program, then in the copy that Windows and web builds carry as a resource.
#include "window_behaviours.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool LoadQtRussian(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QCoreApplication::applicationDirPath() + "/translations",
                                  QStringLiteral(":/translations")}) {
        if (translator->load(QStringLiteral("qtbase_ru"), folder)) {
            return QCoreApplication::installTranslator(translator);
        }
    }
    delete translator;
    return false;
}
