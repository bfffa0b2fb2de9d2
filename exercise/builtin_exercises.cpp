// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "builtin_exercises.h"

#include <QFile>

namespace {

// In the order a course takes them: reads, writes, removals, the walk-through,
// then the lessons that compare the protocols, each practised under its own.
constexpr BuiltinExercise Exercises[] = {
    {"read-miss-no-copy.mesi", "Чтение: промах, других копий нет"},
    {"read-miss-clean-copy.mesi", "Чтение: промах, у других есть копии"},
    {"read-miss-modified-copy.mesi", "Чтение: промах, у другого копия M"},
    {"read-hit-m.mesi", "Чтение: попадание в строку M"},
    {"read-hit-e.mesi", "Чтение: попадание в строку E"},
    {"read-hit-s.mesi", "Чтение: попадание в строку S"},
    {"write-miss-no-copy.mesi", "Запись: промах, других копий нет"},
    {"write-miss-clean-copy.mesi", "Запись: промах, у других есть копии"},
    {"write-miss-modified-copy.mesi", "Запись: промах, у другого копия M"},
    {"write-hit-m.mesi", "Запись: попадание в строку M"},
    {"write-hit-e.mesi", "Запись: попадание в строку E"},
    {"write-hit-s.mesi", "Запись: попадание в строку S"},
    {"eviction.mesi", "Удаление блока и очистка кэша"},
    {"walkthrough.mesi", "Разбор из руководства: чтение модифицированной копии"},
    {"private-data.mesi", "MSI: частные данные, запись после чтения"},
    {"producer-consumer.mesi", "MOESI: производитель и потребитель"},
    {"migratory.mesi", "MESI: блок переходит от процессора к процессору"},
    {"reference-stream.mesi", "MESI: задача из учебника"},
    {"mesif-forwarder.mesi", "MESIF: на промах отвечает копия F"},
    {"dragon-update.mesi", "Dragon: запись обновляет другие копии"},
    {"firefly-update.mesi", "Firefly: запись идёт и в ОП, и в копии"},
    {"one-writer.mesi", "Dragon: один процессор пишет много раз"},
};

} // namespace

// The span views the constant table above without copying it. The table and the string literals
// its pointers name last as long as the program, so a caller may keep the span, or a copied entry,
// for any time. The entries come in the table's order, so moving a row changes the index of those
// after it.
std::span<const BuiltinExercise> BuiltinExercises() {
    return Exercises;
}

QByteArray BuiltinLessonText(const BuiltinExercise& exercise) {
    // For "eviction.mesi" the path is ":/exercises/eviction.mesi"; File must match the resource's
    // name exactly.
    QFile file(QStringLiteral(":/exercises/") + QString::fromUtf8(exercise.File));
    // Opened without the text flag, so line endings arrive as stored. An empty result can mean a
    // failed open or an empty file, and the caller can't tell which. The file closes when the
    // local QFile is destroyed.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
