#include "builtin_exercises.h"

#include <QFile>

namespace {

// In the order a course takes them: one transition at a time, then the whole walk-through.
constexpr BuiltinExercise Exercises[] = {
    {"walkthrough.mesi", "Прогулка по протоколу"},
};

} // namespace

std::span<const BuiltinExercise> BuiltinExercises() {
    return Exercises;
}

QByteArray BuiltinLessonText(const BuiltinExercise& exercise) {
    QFile file(QStringLiteral(":/exercises/") + QString::fromUtf8(exercise.File));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
