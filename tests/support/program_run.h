// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Running the built program, as a student's shell does, and what it answered.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

struct ProgramRun {
    int Status = -1; // the exit code; -1 when it crashed, hung or did not start
    QByteArray Out;
    QByteArray Err;
};

// What the program is started with beyond its arguments.
struct ProgramSetup {
    QStringList Environment;       // "NAME=value", added to the test's own
    std::function<void()> InChild; // run in the child just before it starts (POSIX only)
};

// False in a browser page, which starts no program.
bool CanRunPrograms();

// The program (MESI_SIMULATOR) run with the arguments and input on its stdin;
// after 20 s it is killed.
ProgramRun RunProgram(const QStringList& arguments, const QByteArray& input = {},
                      const ProgramSetup& setup = {});

// A command line of /bin/sh (POSIX only) with the program as its "$0", for
// what a shell does to a program's streams and arguments that QProcess cannot:
// RunShell("exec \"$0\" --batch - <&-").
ProgramRun RunShell(const QString& script, const QByteArray& input = {},
                    const ProgramSetup& setup = {});
