// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "console.h"

#include <cstdio>

#ifdef _WIN32
#include "console_relay.h"

#include <windows.h>

#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#endif

namespace {

bool Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const auto size = static_cast<std::size_t>(bytes.size());
    const bool written = std::fwrite(bytes.constData(), 1, size, stream) == size;
    return std::fflush(stream) == 0 && written;
}

#ifdef _WIN32
UINT shellCodePage = 0;

// The console is the shell's: it gets its own code page back.
void RestoreCodePage() {
    SetConsoleOutputCP(shellCodePage);
}

// A handle Windows gave the program: a pipe or file the shell redirected to.
bool Redirected(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}
#endif

} // namespace

void AttachToParentConsole() {
#ifdef _WIN32
    const bool out = Redirected(STD_OUTPUT_HANDLE);
    const bool err = Redirected(STD_ERROR_HANDLE);
    if ((!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!out) {
            std::freopen("CONOUT$", "w", stdout);
        }
        if (!err) {
            std::freopen("CONOUT$", "w", stderr);
        }
    }
    // The program writes UTF-8; the console shows it as such while the program runs.
    shellCodePage = GetConsoleOutputCP();
    if (shellCodePage != 0 && shellCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        std::atexit(RestoreCodePage);
    }
    // The C runtime would turn each LF into CRLF a second time in a file.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    RelayConsoleOutput();
#endif
}

bool PrintOut(const QString& text) {
    return Print(stdout, text);
}

bool PrintError(const QString& text) {
    return Print(stderr, text);
}
