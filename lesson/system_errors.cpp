// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "system_errors.h"

#include <cerrno>

namespace {

// The errors a file of this program can meet: opening, creating, reading and
// writing a lesson, its temporary copy or a recording.
constexpr SystemError Table[] = {
    {ENOENT, "нет такого файла", "нет такой папки", "нет такой папки"},
    {EACCES, "нет прав на чтение", "нет прав на запись", "нет прав на вход в папку с файлом"},
    {EPERM, "система запрещает чтение этого файла", "система запрещает запись в этот файл", {}},
    {EEXIST, "файл уже есть", "файл уже есть", {}},
    {EISDIR, "это папка, а не файл урока", "это папка, а не файл", {}},
    {ENOTDIR, "часть пути — файл, а не папка", "часть пути — файл, а не папка", {}},
    {ELOOP,
     "символические ссылки в пути замкнуты в петлю",
     "символические ссылки в пути замкнуты в петлю",
     {}},
    {EROFS, "файловая система только для чтения", "файловая система только для чтения", {}},
    {ENOSPC, "нет места на диске", "нет места на диске", {}},
#ifdef EDQUOT
    {EDQUOT, "исчерпана дисковая квота", "исчерпана дисковая квота", {}},
#endif
    {EFBIG, "файл больше, чем позволено", "файл больше, чем позволено", {}},
    {EIO, "ошибка ввода-вывода", "ошибка ввода-вывода", {}},
    {EMFILE, "открыто слишком много файлов", "открыто слишком много файлов", {}},
    {ENFILE,
     "в системе открыто слишком много файлов",
     "в системе открыто слишком много файлов",
     {}},
    {ENAMETOOLONG, "слишком длинное имя файла", "слишком длинное имя файла", {}},
    {ENXIO, "устройство недоступно", "устройство недоступно", {}},
    {EBUSY, "файл занят", "файл занят", {}},
    {ETXTBSY, "файл занят", "файл занят", {}},
    {EBADF, "поток закрыт", "поток закрыт", {}},
};

} // namespace

// The span views the static table itself, so it stays valid for the whole run. Its length depends
// on the platform: the EDQUOT entry exists only where that macro is defined.
std::span<const SystemError> SystemErrors() {
    return Table;
}

// Finds the entry by a linear scan and picks its wording by `use`. ENOENT shows why one code needs
// several: a read misses the file itself, while a write or a path search misses a folder.
std::string SystemErrorReason(int code, FileUse use) {
    for (const SystemError& error : Table) {
        if (error.Code != code) {
            continue;
        }
        // Few entries word a path search; for EIO, say, Reaching is empty and control falls to the
        // return below.
        if (use == FileUse::Reach && !error.Reaching.empty()) {
            return std::string(error.Reaching);
        }
        // A Reach left without words of its own is not Write, so it gets the Reading text.
        return std::string(use == FileUse::Write ? error.Writing : error.Reading);
    }
    // An unlisted code, 0 included, still yields a non-empty reason ending in its number.
    return "системная ошибка " + std::to_string(code);
}
