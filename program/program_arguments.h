// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's arguments before any application object exists, decoded
// without loss: from the wide command line on Windows, where argv holds only
// what the ANSI code page can spell; elsewhere as UTF-8 with any other byte
// kept for the file name it may be part of (native_file_name.h).
#pragma once

#include <QStringList>

QStringList ProgramArguments(int argc, char* argv[]);
