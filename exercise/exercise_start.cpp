#include "exercise_start.h"

#include "exercise_window.h"

#include "lesson_reader.h"

#include <QFile>
#include <QFileInfo>

bool ReadExerciseLesson(const QString& path, Lesson& lesson, QString& error) {
    if (QFileInfo(path).isDir()) {
        error = QStringLiteral("%1: это папка, а не файл урока").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: не удалось прочитать: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray text = file.readAll();
    LessonError fault;
    if (!ReadLesson(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                    lesson, fault)) {
        error = QStringLiteral("%1:%2:%3: %4")
                    .arg(path)
                    .arg(fault.Line)
                    .arg(fault.Column)
                    .arg(QString::fromStdString(fault.Message));
        return false;
    }
    return true;
}

std::unique_ptr<ExerciseWindow> OpenExercise(TForm1& form, const QString& path,
                                             const Lesson& lesson) {
    auto window = std::make_unique<ExerciseWindow>(form);
    if (path.isEmpty()) {
        window->ShowChoice();
    } else {
        window->Start(lesson, QFileInfo(path).completeBaseName());
    }
    window->show();
    window->activateWindow();
    return window;
}
