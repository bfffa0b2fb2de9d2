// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Running the built program, as a student's shell does, and what it answered.
#pragma once

#include <QByteArray>
#include <QStringList>

struct ProgramRun {
    int Status = -1; // the exit code; -1 when it crashed, hung or did not start
    QByteArray Out;
    QByteArray Err;
};

// False in a browser page, which starts no program.
bool CanRunPrograms();

// The program (MESI_SIMULATOR) run with the arguments and input on its stdin;
// after 20 s it is killed.
ProgramRun RunProgram(const QStringList& arguments, const QByteArray& input = {});
