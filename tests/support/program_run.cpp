// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_run.h"

#include <QtGlobal>
#if QT_CONFIG(process)
#include <QProcess>
#endif

bool CanRunPrograms() {
    return QT_CONFIG(process);
}

ProgramRun RunProgram(const QStringList& arguments, const QByteArray& input) {
    ProgramRun run;
#if QT_CONFIG(process)
    QProcess process;
    process.start(QStringLiteral(MESI_SIMULATOR), arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
#else
    Q_UNUSED(arguments);
    Q_UNUSED(input);
#endif
    return run;
}
