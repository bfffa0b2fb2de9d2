// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_run.h"

#include <QtGlobal>
#if QT_CONFIG(process)
#include <QProcess>
#endif

namespace {

ProgramRun Run(const QString& program, const QStringList& arguments, const QByteArray& input,
               const ProgramSetup& setup) {
    ProgramRun run;
#if QT_CONFIG(process)
    QProcess process;
    if (!setup.Environment.isEmpty()) {
        process.setEnvironment(QProcess::systemEnvironment() + setup.Environment);
    }
#ifdef Q_OS_UNIX
    if (setup.InChild) {
        process.setChildProcessModifier(setup.InChild);
    }
#endif
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    // Waited for to its end; the bound only stops a hang, and is wide enough
    // for Wine on a loaded machine, where a lesson's run took over 20 s.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
#else
    Q_UNUSED(program);
    Q_UNUSED(arguments);
    Q_UNUSED(input);
    Q_UNUSED(setup);
#endif
    return run;
}

} // namespace

bool CanRunPrograms() {
    return QT_CONFIG(process);
}

ProgramRun RunProgram(const QStringList& arguments, const QByteArray& input,
                      const ProgramSetup& setup) {
    return Run(QStringLiteral(MESI_SIMULATOR), arguments, input, setup);
}

ProgramRun RunShell(const QString& script, const QByteArray& input, const ProgramSetup& setup) {
    return Run(QStringLiteral("/bin/sh"),
               {QStringLiteral("-c"), script, QStringLiteral(MESI_SIMULATOR)}, input, setup);
}
