// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson_stream.h"

#include <cstring>
#include <limits>

namespace {

// Holds many lines, and always more than the longest line the reader takes.
constexpr std::size_t BufferBytes = 1 << 16;
static_assert(BufferBytes > MaxLineBytes + 2);

} // namespace

LessonStream::LessonStream(LessonBytes& input, std::uint8_t given)
    : input(input), buffer(BufferBytes, '\0') {
    context.Given = given;
}

bool LessonStream::NextLine(std::string_view& line) {
    for (;;) {
        const char* data = buffer.data();
        const void* newline = std::memchr(data + start, '\n', end - start);
        if (newline != nullptr) {
            const auto at = static_cast<std::size_t>(static_cast<const char*>(newline) - data);
            line = std::string_view(data + start, at - start);
            start = at + 1;
            return true;
        }
        // A line too long to take: what is here is enough to refuse it. At
        // the end, the last line needs no line end.
        if (end - start > MaxLineBytes + 1 || ended) {
            if (start == end) {
                return false;
            }
            line = std::string_view(data + start, end - start);
            start = end;
            return true;
        }
        std::memmove(buffer.data(), data + start, end - start);
        end -= start;
        start = 0;
        const std::size_t read = input.Read(buffer.data() + end, buffer.size() - end);
        end += read;
        ended = read == 0;
        if (ended && input.Failed()) {
            return false;
        }
    }
}

StreamRead LessonStream::Next(LessonItem& item, LessonError& error) {
    std::string_view line;
    while (NextLine(line)) {
        if (number == std::numeric_limits<std::uint32_t>::max()) {
            error = {number, 1, "ожидался конец урока, найдено больше 4294967295 строк"};
            return StreamRead::Fault;
        }
        switch (ReadLessonLine(line, ++number, item, error, context)) {
        case LineKind::Blank:
        case LineKind::Protocol:
            break;
        case LineKind::Item:
            return StreamRead::Item;
        case LineKind::Fault:
            return StreamRead::Fault;
        }
    }
    return input.Failed() ? StreamRead::ReadError : StreamRead::End;
}
