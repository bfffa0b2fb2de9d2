// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "console_relay.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>

namespace {

HANDLE console = INVALID_HANDLE_VALUE;
HANDLE pipeOut = INVALID_HANDLE_VALUE;
HANDLE relayThread = nullptr;
// The streams' descriptors and the console's own copies of them, put back at exit.
int relayed[2] = {-1, -1};
int saved[2] = {-1, -1};

bool IsConsole(int descriptor) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// The length of the text's start that ends with a whole UTF-8 letter; the
// rest, at most three bytes of a letter begun, waits for the next read.
DWORD WholeLetters(const char* text, DWORD size) {
    for (DWORD back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) == 0x80) {
            continue; // a continuation byte: look further back for the lead
        }
        const DWORD length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

DWORD WINAPI Relay(void*) {
    char bytes[4096 + 3];
    wchar_t letters[4096 + 3];
    DWORD kept = 0;
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(pipeOut, bytes + kept, 4096, &read, nullptr) || read == 0) {
            break; // every writer closed: the program is ending
        }
        const DWORD size = kept + read;
        const DWORD whole = WholeLetters(bytes, size);
        const int count = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(whole), letters,
                                              static_cast<int>(sizeof letters / sizeof *letters));
        DWORD written = 0;
        if (count > 0) {
            WriteConsoleW(console, letters, static_cast<DWORD>(count), &written, nullptr);
        }
        kept = size - whole;
        for (DWORD i = 0; i < kept; ++i) {
            bytes[i] = bytes[whole + i];
        }
    }
    if (kept > 0) {
        DWORD written = 0;
        WriteConsoleW(console, L"\uFFFD", 1, &written, nullptr);
    }
    return 0;
}

// At exit: the streams get the console back, which closes the pipe's last
// writer; the relay writes what it still holds and ends.
void StopRelay() {
    std::fflush(stdout);
    std::fflush(stderr);
    for (int i = 0; i < 2; ++i) {
        if (relayed[i] >= 0) {
            _dup2(saved[i], relayed[i]);
        }
    }
    WaitForSingleObject(relayThread, INFINITE);
    for (const int descriptor : saved) {
        if (descriptor >= 0) {
            _close(descriptor);
        }
    }
}

} // namespace

void RelayConsoleOutput() {
    if (relayThread != nullptr) {
        return; // already relaying
    }
    std::FILE* const streams[2] = {stdout, stderr};
    for (int i = 0; i < 2; ++i) {
        const int descriptor = _fileno(streams[i]);
        if (descriptor >= 0 && IsConsole(descriptor)) {
            std::fflush(streams[i]);
            saved[i] = _dup(descriptor);
            relayed[i] = saved[i] >= 0 ? descriptor : -1;
        }
    }
    const int first = saved[0] >= 0 ? saved[0] : saved[1];
    if (first < 0) {
        return;
    }
    console = reinterpret_cast<HANDLE>(_get_osfhandle(first));
    HANDLE pipeIn = INVALID_HANDLE_VALUE;
    int writer = -1;
    if (CreatePipe(&pipeOut, &pipeIn, nullptr, 0)) {
        writer = _open_osfhandle(reinterpret_cast<intptr_t>(pipeIn), _O_BINARY);
        if (writer < 0) {
            CloseHandle(pipeIn);
        } else {
            relayThread = CreateThread(nullptr, 0, Relay, nullptr, 0, nullptr);
        }
    }
    if (relayThread == nullptr) {
        // No relay: the streams keep writing to the console themselves.
        if (writer >= 0) {
            _close(writer);
        }
        if (pipeOut != INVALID_HANDLE_VALUE) {
            CloseHandle(pipeOut);
        }
        for (int& descriptor : saved) {
            if (descriptor >= 0) {
                _close(descriptor);
            }
            descriptor = -1;
        }
        return;
    }
    for (const int descriptor : relayed) {
        if (descriptor >= 0) {
            _dup2(writer, descriptor);
        }
    }
    _close(writer);
    std::atexit(StopRelay);
}
