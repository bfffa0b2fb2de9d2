// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's arguments before any application object exists, decoded as
// Qt decodes them: from the wide command line on Windows, where argv holds
// only what the ANSI code page can spell.
#pragma once

#include <QStringList>

QStringList ProgramArguments(int argc, char* argv[]);
