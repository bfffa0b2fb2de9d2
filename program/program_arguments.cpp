// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_arguments.h"

#include "native_file_name.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#endif

// Keeps the order given, program name first; on Windows a null result from the split falls through
// to argv, so the list is still filled.
QStringList ProgramArguments(int argc, char* argv[]) {
    QStringList arguments;
#ifdef _WIN32
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != nullptr) {
        for (int i = 0; i < count; ++i) {
            arguments << QString::fromWCharArray(wide[i]);
        }
        // The array and its strings are one block, freed once, after the copies are made.
        LocalFree(wide);
        return arguments;
    }
#endif
    for (int i = 0; i < argc; ++i) {
        arguments << DecodeNativeText(argv[i]);
    }
    return arguments;
}
