// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Printing from the program, which Windows starts without a console of its
// own: the batch run, --help and the refusals print to the console of the
// shell that started it.
#pragma once

#include <QString>

// On Windows, takes the parent process's console (cmd.exe, PowerShell) for
// standard output and error where they are not already redirected, and shows
// UTF-8 in it until the program ends; elsewhere does nothing.
void AttachToParentConsole();

// Writes UTF-8 to standard output or error; false when it could not (a full
// disk, a closed pipe), errno then saying why.
bool PrintOut(const QString& text);
bool PrintError(const QString& text);
