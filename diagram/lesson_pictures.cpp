// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson_pictures.h"

#include "diagram_painter.h"
#include "diagram_picture.h"
#include "step_light.h"
#include "step_texts.h"

#include "machine.h"
#include "protocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <vector>

namespace {

// A folder made for the run, removed with what it holds unless kept.
class Scratch {
  public:
    // made becomes true only when this object created the folder itself. An entry already standing
    // at the path, or a failed mkdir, leaves it false, and the destructor then leaves that entry
    // alone.
    explicit Scratch(QString wanted) : path(std::move(wanted)) {
        made = !QFileInfo::exists(path) && QDir().mkdir(path);
    }
    // Runs on every return from WriteLessonPictures once the folder is made, so a failure at any
    // picture takes the earlier ones away too.
    ~Scratch() {
        if (made && !kept) {
            QDir(path).removeRecursively();
        }
    }
    // A copy would remove the folder in its own destructor while the first object still used it.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    bool Made() const { return made; }
    const QString& Path() const { return path; }
    void Keep() { kept = true; }

  private:
    QString path;
    bool made = false;
    bool kept = false;
};

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Writes one file of the picture; the reason it was not written, or empty.
QString WriteFile(const QString& path, const DiagramPicture& picture, const StepLight& light,
                  bool svg) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
#ifdef MESI_DIAGRAM_SVG
    if (svg) {
        picture.WriteSvg(file, &light, QString());
        // The outcome of the SVG is read from the file: first an error met while painting, then
        // one met when flush pushes out what is still buffered.
        return file.error() == QFileDevice::NoError && file.flush() ? QString()
                                                                    : file.errorString();
    }
#else
    Q_UNUSED(svg);
#endif
    QImageWriter writer(&file, "png");
    if (!writer.write(picture.Image(&light))) {
        return writer.errorString();
    }
    // Flushing here lets a late write error, such as a full disk, reach the caller; closing in the
    // destructor would lose it.
    return file.flush() ? QString() : file.errorString();
}

// Items of other kinds are skipped, so pictures are numbered by steps alone: a step that comes
// third in the lesson after two other items is step 1.
std::vector<LessonStep> StepsOf(const Lesson& lesson) {
    std::vector<LessonStep> steps;
    for (const LessonItem& item : lesson.Items) {
        if (item.Kind == ItemKind::Step) {
            steps.push_back(item.Step);
        }
    }
    return steps;
}

} // namespace

// Only looks and changes nothing on the disk. WriteLessonPictures asks it again before its own
// work, so calling it beforehand is not required.
QString PicturesRefusal(const Lesson& lesson, const QString& folder) {
    if (StepsOf(lesson).empty()) {
        return QStringLiteral("в уроке нет ни одного шага: рисовать нечего");
    }
    const QFileInfo target(folder);
    if (target.exists() && !target.isDir()) {
        return QStringLiteral("%1: это файл, а не папка").arg(Native(folder));
    }
    // Hidden and system entries count as well: a folder with just a dot file in it is refused.
    if (target.exists() && !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                 QDir::Hidden | QDir::System)) {
        return QStringLiteral("%1: папка не пуста, рисунки не записаны поверх").arg(Native(folder));
    }
    // The parent must be there already, since mkdir makes one level only.
    if (!QFileInfo(target.absolutePath()).isDir()) {
        return QStringLiteral("%1: нет папки %2")
            .arg(Native(folder), Native(target.absolutePath()));
    }
    return {};
}

std::size_t WriteLessonPictures(const Lesson& lesson, const PicturesAsked& asked, QString& error) {
    error = PicturesRefusal(lesson, asked.Folder);
    if (!error.isEmpty()) {
        return 0;
    }
    const std::vector<LessonStep> steps = StepsOf(lesson);
    const QFileInfo target(asked.Folder);
    const QString parent = target.absolutePath();
    // Beside the folder, on its disk, so that it can take the folder's name;
    // made as any new folder is, with the user's permissions.
    Scratch scratch(QDir(parent).filePath(QStringLiteral(".%1.part-%2")
                                              .arg(target.fileName())
                                              .arg(QCoreApplication::applicationPid())));
    // For a folder slides and process 4321 the scratch folder is .slides.part-4321, so two runs at
    // once do not share one. A folder left under that very name also ends the run here.
    if (!scratch.Made()) {
        error = QStringLiteral("%1: не удаётся создать папку").arg(Native(asked.Folder));
        return 0;
    }
    const std::uint8_t protocol = ValidProtocol(CurrentProtocol);
    // One layout serves every picture; only the light and the words change from step to step.
    const DiagramLayout layout = LayOutDiagram(protocol, asked.Font, PlanShape::Wide, asked.View);
    // Numbers are padded to one width so that names sort in step order: 9 steps give step-01, 120
    // steps give step-001.
    const int digits = std::max(2, static_cast<int>(QString::number(steps.size()).size()));
    // The lesson from empty caches, on a machine of its own.
    Machine machine = StartingMachine(protocol);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        StepLight light{};
        // Each step starts from what the one before left in the machine, so the steps must run in
        // the lesson's order.
        RunLitStep(machine, steps[i], light);
        const StepTexts texts = TextsOf(light, {i + 1, steps.size(), false});
        const DiagramPicture picture(
            layout, {DiagramName(protocol), texts.Step, {texts.Reason, texts.History}},
            asked.StepAlone ? StepBounds(layout, light) : QRectF());
        const QString name = QStringLiteral("step-%1").arg(static_cast<qulonglong>(i + 1), digits,
                                                           10, QLatin1Char('0'));
        for (const bool svg : {false, true}) {
#ifndef MESI_DIAGRAM_SVG
            if (svg) {
                continue;
            }
#endif
            const QString file = name + (svg ? QStringLiteral(".svg") : QStringLiteral(".png"));
            const QString reason =
                WriteFile(QDir(scratch.Path()).filePath(file), picture, light, svg);
            if (!reason.isEmpty()) {
                // The message names the file in the folder asked for, not in the scratch folder,
                // whose name the user never gave.
                error = QStringLiteral("%1: рисунок не записан: %2")
                            .arg(Native(QDir(asked.Folder).filePath(file)), reason);
                return 0; // the scratch folder goes with what it holds
            }
        }
    }
    // An empty folder of that name gives way to the full one.
    if (target.exists() && !QDir().rmdir(asked.Folder)) {
        // rmdir takes only an empty folder, so files put there since PicturesRefusal looked are
        // kept and the run stops.
        error = QStringLiteral("%1: не удаётся заменить пустую папку").arg(Native(asked.Folder));
        return 0;
    }
    if (!QDir().rename(scratch.Path(), asked.Folder)) {
        error = QStringLiteral("%1: не удаётся создать папку").arg(Native(asked.Folder));
        return 0;
    }
    // Called only after the rename has succeeded; any earlier, a failed rename would leave the
    // scratch folder behind.
    scratch.Keep();
    return steps.size();
}
