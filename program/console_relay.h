// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows only. The C runtime writes a short text to a console, which it does
// not buffer, a byte at a time, and a console that does not join the bytes
// again (Wine's, older Windows') shows each byte of a Cyrillic letter as a
// replacement character. So standard output and error that go to the console
// are led through one pipe, which keeps their order, to a thread that writes
// whole letters with WriteConsoleW.
#pragma once

#ifdef _WIN32
// Starts the relay for whichever of standard output and error is a console;
// it ends, having written everything, when the program exits. Without a
// console, or should the pipe fail, the streams stay as they were.
void RelayConsoleOutput();
#endif
