// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A file read or written through the system's own calls, so that every
// failure keeps the system's error number, and with it the reason that
// system_errors.h words in Russian. Names are as file_name.h describes.
#pragma once

#include "lesson_stream.h"
#include "system_errors.h"

#include <cstdint>
#include <string>
#include <string_view>

class LessonFile final : public LessonBytes {
  public:
    LessonFile() = default;
    ~LessonFile() override;

    // Each of these returns false with the reason kept (Reason()), the file
    // then closed.

    // Opens `name` to read; "-" is standard input, which stays open after.
    // A folder is refused (EISDIR), as is a closed standard input (EBADF).
    bool OpenToRead(std::string_view name);
    // Creates `name`, which must not exist yet: an existing file is EEXIST,
    // a folder EISDIR.
    bool CreateNew(std::string_view name);
    // A file of the program's own in the system's temporary folder, which no
    // other program can open by name, gone once closed.
    bool CreateTemporary();

    std::size_t Read(char* into, std::size_t room) override;
    bool Failed() const override { return error != 0; }

    // Writes all of `bytes`; on a failure some of them may be in the file.
    bool Write(std::string_view bytes);
    // Back to the first byte, to read what was written.
    bool Rewind();
    // Cuts the file to its first `size` bytes.
    bool Truncate(std::uint64_t size);
    // Asks the system to put what was written on the disk: a full disk that
    // the writes did not meet is met here. Pipes and devices pass.
    bool Sync();
    // Closes the file; the system may report a failure of earlier writes here.
    bool Close();

    bool IsOpen() const { return descriptor >= 0; }
    // The size of a regular file; -1 for a pipe, a terminal or a device.
    std::int64_t RegularSize() const;

    // Why the last call failed, in Russian, and its error number.
    std::string Reason() const override { return SystemErrorReason(error, use); }
    int Error() const { return error; }

    // Where CreateTemporary makes its files, for messages.
    static std::string TemporaryFolder();
    // Removes the file `name`, as the system names it.
    static bool Remove(std::string_view name);

  private:
    bool Fail(int code, FileUse during);

    int descriptor = -1;
    bool owned = false; // standard input is not closed
    int error = 0;
    FileUse use = FileUse::Read;
};

// A small file read whole into `bytes`: false with "NAME: reason" where it
// cannot be read, or with "NAME: " and `tooLong` past `most` bytes.
bool ReadSmallFile(std::string_view path, std::size_t most, std::string_view tooLong,
                   std::string& bytes, std::string& message);
