// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "session_recorder.h"

#include "form1.h"
#include "native_file_name.h"

#include "file_name.h"
#include "lesson_writer.h"
#include "step_effect.h"

#include "played_machine.h"
#include "protocol.h"

#include <QDateTime>
#include <QMessageBox>

#include <cerrno>

namespace {

QString Reason(const LessonFile& file) {
    return QString::fromStdString(file.Reason());
}

} // namespace

std::unique_ptr<SessionRecorder> SessionRecorder::Create(const QString& path, QString& error) {
    const std::string name = NativeFileName(path);
    const QString shown = QString::fromStdString(PrintableFileName(name));
    std::unique_ptr<SessionRecorder> recorder(new SessionRecorder(shown));
    LessonFile& file = recorder->file;
    // A file that appears meanwhile is not overwritten either: it is created only if new.
    if (!file.CreateNew(name)) {
        error = shown + (file.Error() == EEXIST
                             ? QStringLiteral(": файл уже есть; запись не начата, чтобы не "
                                              "затереть его")
                             : QStringLiteral(": не удаётся создать файл: ") + Reason(file));
        return nullptr;
    }
    const std::string first = "# mesi-simulator --record, " +
                              QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() +
                              '\n';
    if (!file.Write(first) || !recorder->WriteProtocol(first.size())) {
        error = shown + QStringLiteral(": не удаётся записать файл: ") + Reason(file);
        file.Close();
        LessonFile::Remove(name);
        return nullptr;
    }
    return recorder;
}

bool SessionRecorder::WriteProtocol(std::uint64_t comment) {
    // A recording under another protocol than MESI says which, so that it
    // plays and checks under that protocol.
    const std::string line = ValidProtocol(CurrentProtocol) != protocolMesi
                                 ? FormatProtocolLine(CurrentProtocol) + '\n'
                                 : std::string();
    if (!file.Write(line)) {
        return false;
    }
    header = comment;
    kept = comment + line.size();
    return true;
}

void SessionRecorder::ProtocolChanged() {
    if (Failed()) {
        return;
    }
    // Before the first step the protocol line is written anew; after it, the
    // lesson has a protocol that the steps to come would not follow.
    if (steps == 0 && file.Truncate(header) && WriteProtocol(header)) {
        return;
    }
    Stop(steps == 0 ? Reason(file)
                    : QStringLiteral("протокол сменился на %1, а у урока один протокол")
                          .arg(QString::fromUtf8(ProtocolName(CurrentProtocol))));
}

void SessionRecorder::Attach(TForm1& window) {
    form = &window;
    connect(&window, &TForm1::StepTaken, this, &SessionRecorder::Record);
    connect(&window, &TForm1::ProtocolChanged, this, &SessionRecorder::ProtocolChanged);
}

void SessionRecorder::Record(const LessonStep& step) {
    if (Failed()) {
        return;
    }
    // The step with its expect in one write: a crash loses at most the step
    // in progress, and a failed write is cut back to the step before.
    const std::string lines =
        FormatLessonStep(step) + '\n' + FormatCachesExpect(ObserveCaches(PlayedMachine)) + '\n';
    if (file.Write(lines)) {
        kept += lines.size();
        ++steps;
        return;
    }
    QString reason = Reason(file);
    if (!file.Truncate(kept)) {
        reason += QStringLiteral("; неполную последнюю строку убрать не удалось");
    }
    Stop(reason);
}

bool SessionRecorder::Finish() {
    if (file.IsOpen() && !(file.Sync() && file.Close()) && !Failed()) {
        failure = shownPath + QStringLiteral(": ") + Reason(file) +
                  QStringLiteral("; запись сеанса могла сохраниться не целиком");
    }
    file.Close();
    return !Failed();
}

void SessionRecorder::Stop(const QString& reason) {
    failure = shownPath + QStringLiteral(": ") + reason +
              QStringLiteral("; запись сеанса остановлена, в файле шагов: %1").arg(steps);
    file.Close();
    if (form == nullptr) {
        return;
    }
    disconnect(form, &TForm1::StepTaken, this, &SessionRecorder::Record);
    // Said at once, and without holding the window up: the lesson goes on.
    auto* box = new QMessageBox(
        QMessageBox::Warning, QStringLiteral("Запись сеанса остановлена"),
        QStringLiteral("Не удаётся дописать шаг в файл %1: %2.\n\nЗапись сеанса остановлена. В "
                       "файле остаются все шаги до этого (шагов: %3), и он по-прежнему "
                       "проверяется через --batch.")
            .arg(shownPath, reason)
            .arg(steps),
        QMessageBox::Ok, form);
    box->setObjectName(QStringLiteral("RecordingStoppedBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
