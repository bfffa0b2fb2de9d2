// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson_file.h"

#include "file_name.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Short reads and writes come in pieces no larger than this.
constexpr std::size_t LargestPiece = 1 << 30;

#ifdef _WIN32

// Converts in two calls: the first, with no buffer, gives the length, the second fills the string.
// The size is passed explicitly, so `utf8` needs no zero at its end. An empty name returns early
// because the system call refuses a size of 0.
std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

// Not _wstat64, which fails on a folder's name with a separator at its end.
bool IsFolder(const std::wstring& name) {
    // The failure value has all its bits set, the folder bit among them, so it must be ruled out
    // before that bit is tested.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool DescriptorIsFolder(int descriptor) {
    struct _stat64 status = {};
    return _fstat64(descriptor, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR;
}

// The system's path ends with a separator, as does the fallback, so CreateTemporary can add a name
// directly. A length over MAX_PATH is the room the system would have needed, not the length of a
// path in `folder`.
std::wstring WideTemporaryFolder() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    return length == 0 || length > MAX_PATH ? std::wstring(L".\\") : std::wstring(folder, length);
}

#else

// stat follows links, so a link to a folder counts as a folder.
bool IsFolder(const char* name) {
    struct stat status = {};
    return stat(name, &status) == 0 && S_ISDIR(status.st_mode);
}

bool DescriptorIsFolder(int descriptor) {
    struct stat status = {};
    return fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}

// Standard input may come non-blocking from the parent: wait for it.
bool WaitToRead(int descriptor) {
    pollfd wanted{descriptor, POLLIN, 0};
    // Waits with no time limit. A signal counts as ready, since Read then just tries again; false
    // leaves poll's error in errno for Read to report.
    return poll(&wanted, 1, -1) >= 0 || errno == EINTR;
}

#endif

} // namespace

// The result of Close is lost here, so a writer that must know of a late failure has to call Close
// itself.
LessonFile::~LessonFile() {
    Close();
}

// Returns false so that a caller can keep the reason and leave in one statement. It does not touch
// the descriptor: closing is up to the caller.
bool LessonFile::Fail(int code, FileUse during) {
    error = code;
    use = during;
    return false;
}

std::string LessonFile::TemporaryFolder() {
#ifdef _WIN32
    const std::wstring folder = WideTemporaryFolder();
    const int size = static_cast<int>(folder.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, folder.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, folder.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
#else
    // A TMPDIR set to nothing counts as unset; otherwise the named fallback would put its file in
    // the root folder.
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
#endif
}

bool LessonFile::Remove(std::string_view name) {
#ifdef _WIN32
    return _wremove(Wide(name).c_str()) == 0;
#else
    return unlink(std::string(name).c_str()) == 0;
#endif
}

bool LessonFile::OpenToRead(std::string_view name) {
    Close();
    // Cleared after Close, which may itself have kept an error from the previous file; Failed()
    // would then be true for the new one.
    error = 0;
    if (name == "-") {
#ifdef _WIN32
        descriptor = _fileno(stdin);
        // In text mode the runtime would turn CR LF into LF and stop at a Ctrl-Z, so the bytes
        // would not be those of the input.
        if (descriptor < 0 || _setmode(descriptor, _O_BINARY) < 0) {
            descriptor = -1;
            return Fail(EBADF, FileUse::Read);
        }
#else
        descriptor = STDIN_FILENO;
        // Reads the descriptor's flags merely to learn whether descriptor 0 is open at all.
        if (fcntl(descriptor, F_GETFD) < 0) {
            descriptor = -1;
            return Fail(EBADF, FileUse::Read);
        }
#endif
        owned = false;
        if (DescriptorIsFolder(descriptor)) {
            // Dropped without closing, as standard input belongs to the process and not to this
            // object.
            descriptor = -1;
            return Fail(EISDIR, FileUse::Read);
        }
        return true;
    }
#ifdef _WIN32
    const std::wstring wide = Wide(name);
    // Asked beforehand because _wopen reports a folder as EACCES, which would read as a lack of
    // rights.
    if (IsFolder(wide)) {
        return Fail(EISDIR, FileUse::Read);
    }
    descriptor = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (descriptor < 0) {
        return Fail(errno, FileUse::Read);
    }
#else
    const std::string path(name);
    descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        // Saved at once, because the stat below overwrites errno.
        const int code = errno;
        // Denied either the file or a folder on its way: only the file itself
        // can be looked at in the first case.
        struct stat status = {};
        if (code == EACCES && stat(path.c_str(), &status) != 0 && errno == EACCES) {
            return Fail(code, FileUse::Reach);
        }
        return Fail(code, FileUse::Read);
    }
#endif
    owned = true;
    // Needed on Linux above all, where opening a folder to read succeeds and only the later read
    // would fail.
    if (DescriptorIsFolder(descriptor)) {
        Close();
        return Fail(EISDIR, FileUse::Read);
    }
    return true;
}

bool LessonFile::CreateNew(std::string_view name) {
    Close();
    error = 0;
#ifdef _WIN32
    const std::wstring wide = Wide(name);
    if (IsFolder(wide)) {
        return Fail(EISDIR, FileUse::Write);
    }
    descriptor = _wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                        _S_IREAD | _S_IWRITE);
    if (descriptor < 0) {
        return Fail(errno, FileUse::Write);
    }
#else
    const std::string path(name);
    // O_EXCL makes the check and the creation one step, so a file that appears in between is not
    // overwritten. The mode 0666 is narrowed by the process's umask.
    descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        const int code = errno;
        // O_EXCL says EEXIST for a folder too.
        return Fail(code == EEXIST && IsFolder(path.c_str()) ? EISDIR : code, FileUse::Write);
    }
#endif
    owned = true;
    return true;
}

bool LessonFile::CreateTemporary() {
    Close();
    error = 0;
#ifdef _WIN32
    // Deleted by the system once closed (_O_TEMPORARY), and shared with no one.
    const std::wstring folder = WideTemporaryFolder();
    static unsigned made = 0;
    // The process number and a counter that goes on between calls make the name. A name already
    // taken moves on to the next number, up to 100 tries; any other error ends the loop at once,
    // as a new name would not help.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = folder + L"mesi-lesson-" + std::to_wstring(_getpid()) + L"-" +
                                  std::to_wstring(++made) + L".tmp";
        descriptor = _wopen(name.c_str(),
                            _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT | _O_TEMPORARY |
                                _O_SHORT_LIVED,
                            _S_IREAD | _S_IWRITE);
        if (descriptor >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (descriptor < 0) {
        return Fail(errno, FileUse::Write);
    }
#else
    const std::string folder = TemporaryFolder();
#ifdef O_TMPFILE
    // Makes a file with no name in the folder. With O_TMPFILE, O_EXCL means that the file cannot
    // be given a name later either.
    descriptor = open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    // Only a file system without unnamed files has the named fallback.
    if (descriptor < 0 && errno != EISDIR && errno != EOPNOTSUPP && errno != EINVAL) {
        return Fail(errno, FileUse::Write);
    }
#endif
    // Reached with -1 either from the failed try above or, where O_TMPFILE is not defined, from
    // Close at the start.
    if (descriptor < 0) {
        std::string name = folder + "/mesi-lesson-XXXXXX";
        // Writes the chosen letters over the X's in `name`, so the unlink below gets the real
        // name. The file itself lives on, nameless, until its descriptor is closed.
        descriptor = mkostemp(name.data(), O_CLOEXEC);
        if (descriptor < 0) {
            return Fail(errno, FileUse::Write);
        }
        unlink(name.c_str());
    }
#endif
    owned = true;
    return true;
}

std::size_t LessonFile::Read(char* into, std::size_t room) {
    // After a failure it keeps giving 0 until Rewind or a new opening clears the error. As 0 also
    // means the end of the file, a caller must ask Failed() to tell them apart.
    if (descriptor < 0 || error != 0) {
        return 0;
    }
    // Keeps the size within the unsigned that _read takes and the count within the int it returns.
    room = room < LargestPiece ? room : LargestPiece;
    for (;;) {
#ifdef _WIN32
        const int read = _read(descriptor, into, static_cast<unsigned>(room));
#else
        const ssize_t read = ::read(descriptor, into, room);
        // EAGAIN means no data yet, not the end, so it waits and reads again; giving 0 here would
        // cut the lesson short.
        if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitToRead(descriptor)) {
            continue;
        }
#endif
        if (read >= 0) {
            return static_cast<std::size_t>(read);
        }
        if (errno != EINTR) {
            Fail(errno, FileUse::Read);
            return 0;
        }
    }
}

// The system may take fewer bytes than offered, so the loop drops what was taken and offers the
// rest: of 10 bytes with 4 taken, the next turn writes the last 6.
bool LessonFile::Write(std::string_view bytes) {
    if (descriptor < 0) {
        return Fail(EBADF, FileUse::Write);
    }
    while (!bytes.empty()) {
        const std::size_t piece = bytes.size() < LargestPiece ? bytes.size() : LargestPiece;
#ifdef _WIN32
        const int written = _write(descriptor, bytes.data(), static_cast<unsigned>(piece));
#else
        const ssize_t written = ::write(descriptor, bytes.data(), piece);
#endif
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return Fail(errno, FileUse::Write);
        }
        // A device that takes nothing and says nothing: the disk is full.
        if (written == 0) {
            return Fail(ENOSPC, FileUse::Write);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Reading and writing share one position, which after a Write stands behind the last byte; without
// this a Read would find the end at once.
bool LessonFile::Rewind() {
    error = 0;
#ifdef _WIN32
    const bool moved = _lseeki64(descriptor, 0, SEEK_SET) == 0;
#else
    const bool moved = lseek(descriptor, 0, SEEK_SET) == 0;
#endif
    return moved || Fail(errno, FileUse::Read);
}

bool LessonFile::Truncate(std::uint64_t size) {
#ifdef _WIN32
    const errno_t code = _chsize_s(descriptor, static_cast<__int64>(size));
    if (code != 0) {
        return Fail(code, FileUse::Write);
    }
    // Cutting does not move the position. Left beyond the new end, it would make the next Write
    // leave a gap of zeros.
    return _lseeki64(descriptor, static_cast<__int64>(size), SEEK_SET) >= 0 ||
           Fail(errno, FileUse::Write);
#else
    return (ftruncate(descriptor, static_cast<off_t>(size)) == 0 &&
            lseek(descriptor, static_cast<off_t>(size), SEEK_SET) >= 0) ||
           Fail(errno, FileUse::Write);
#endif
}

bool LessonFile::Sync() {
#ifdef _WIN32
    const bool synced = _commit(descriptor) == 0;
#else
    // EINVAL and EROFS mean that the descriptor is of a kind that cannot be synced, not that data
    // was lost.
    const bool synced = fsync(descriptor) == 0 || errno == EINVAL || errno == EROFS;
#endif
    return synced || Fail(errno, FileUse::Write);
}

bool LessonFile::Close() {
    // The members are reset before the system call, so a second Close, or the destructor after a
    // failed one, does nothing and cannot close a descriptor number that has since been given to
    // another file.
    const int closing = descriptor;
    const bool close = owned && closing >= 0;
    descriptor = -1;
    owned = false;
    if (!close) {
        return true;
    }
#ifdef _WIN32
    const bool closed = _close(closing) == 0;
#else
    // Linux closes the descriptor even when it says EINTR.
    const bool closed = ::close(closing) == 0 || errno == EINTR;
#endif
    return closed || Fail(errno, FileUse::Write);
}

std::int64_t LessonFile::RegularSize() const {
#ifdef _WIN32
    struct _stat64 status = {};
    if (_fstat64(descriptor, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        return -1;
    }
#else
    struct stat status = {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return -1;
    }
#endif
    return static_cast<std::int64_t>(status.st_size);
}

bool ReadSmallFile(std::string_view path, std::size_t most, std::string_view tooLong,
                   std::string& bytes, std::string& message) {
    LessonFile file;
    bytes.clear();
    if (!file.OpenToRead(path)) {
        message = PrintableFileName(path) + ": " + file.Reason();
        return false;
    }
    char buffer[4096];
    for (std::size_t read = 0; (read = file.Read(buffer, sizeof buffer)) != 0;) {
        bytes.append(buffer, read);
        // Tested after each piece, so `bytes` outgrows `most` by no more than one buffer, and a
        // file of exactly `most` bytes passes. On false, `bytes` may hold the part read so far.
        if (bytes.size() > most) {
            message = PrintableFileName(path) + ": " + std::string(tooLong);
            return false;
        }
    }
    // The loop ends alike at the end of the file and on a read error; without this check a
    // half-read file would pass as whole.
    if (file.Failed()) {
        message = PrintableFileName(path) + ": " + file.Reason();
        return false;
    }
    return true;
}
