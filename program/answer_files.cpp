// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "answer_files.h"

#include "native_file_name.h"

#include <QDir>
#include <QFileInfo>

// Turns the given names into native file names in the order given, a folder into its *.mesi files,
// hidden ones included; a name that does not exist is no folder, so it stays in the list.
std::vector<std::string> AnswerFiles(const QStringList& given) {
    std::vector<std::string> files;
    for (const QString& name : given) {
        if (!QFileInfo(name).isDir()) {
            files.push_back(NativeFileName(name));
            continue;
        }
        const QDir folder(name);
        for (const QString& entry :
             folder.entryList({QStringLiteral("*.mesi")}, QDir::Files | QDir::Hidden, QDir::Name)) {
            files.push_back(NativeFileName(folder.filePath(entry)));
        }
    }
    return files;
}
