// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson_reader.h"

#include "utf8.h"

#include "cache_table.h"

#include <charconv>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t ShownCharacters = 24; // of a found word; the rest is cut to '…'

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameWord(std::string_view word, std::string_view lower) {
    if (word.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Lower(word[i]) != lower[i]) {
            return false;
        }
    }
    return true;
}

// The length of the UTF-8 sequence at `at`, or 0 when it is not one.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    return Utf8SequenceLength(text.substr(at));
}

std::string Hex(unsigned char byte) {
    constexpr char Digits[] = "0123456789ABCDEF";
    return std::string("0x") + Digits[byte >> 4] + Digits[byte & 0xF];
}

// One line and the place being read in it.
class LineCursor {
  public:
    LineCursor(std::string_view line, std::uint32_t number, LessonError& error)
        : text(line), number(number), error(error) {}

    // Blanks, then whether the meaningful part of the line is over.
    bool AtEnd() {
        while (at < text.size() && IsBlank(text[at])) {
            ++at;
        }
        return at == text.size() || text[at] == '#';
    }
    bool Peek(char c) { return !AtEnd() && text[at] == c; }
    void Skip() { ++at; }

    // The word that starts here: up to a blank, a comment or one of `stops`.
    std::string_view Word(std::string_view stops = {}) {
        AtEnd();
        std::size_t end = at;
        while (end < text.size() && !IsBlank(text[end]) && text[end] != '#' &&
               stops.find(text[end]) == std::string_view::npos) {
            ++end;
        }
        return text.substr(at, end - at);
    }
    std::string_view TakeWord(std::string_view stops = {}) {
        const std::string_view word = Word(stops);
        at += word.size();
        return word;
    }

    // Fails at the current place: what was expected, and the word found there.
    bool Fault(std::string_view expected, std::string_view stops = {}) {
        std::string_view found;
        if (!AtEnd()) {
            found = Word(stops);
            if (found.empty()) {
                found = text.substr(at, SequenceLength(text, at));
            }
        }
        return FaultAt(at, expected, found);
    }
    bool FaultAt(std::size_t place, std::string_view expected, std::string_view found) {
        error.Line = number;
        error.Column = ColumnOf(place);
        error.Message = std::string(expected);
        if (found.empty()) {
            error.Message += ", найден конец строки";
            return false;
        }
        error.Message += ", найдено '";
        std::size_t shown = 0;
        std::size_t i = 0;
        while (i < found.size() && shown < ShownCharacters) {
            i += SequenceLength(found, i);
            ++shown;
        }
        error.Message += found.substr(0, i);
        error.Message += i < found.size() ? "…'" : "'";
        return false;
    }

    // Refuses bytes that are no text: invalid UTF-8, NUL and other control characters.
    bool CheckText() {
        for (std::size_t i = 0; i < text.size();) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
                error.Line = number;
                error.Column = ColumnOf(i);
                error.Message = byte == 0
                                    ? std::string("ожидался текст, найден нулевой байт")
                                    : "ожидался текст, найден управляющий символ " + Hex(byte);
                return false;
            }
            if (byte < 0x80) {
                ++i;
                continue;
            }
            const std::size_t length = SequenceLength(text, i);
            if (length == 0) {
                error.Line = number;
                error.Column = ColumnOf(i);
                error.Message = "ожидался текст в кодировке UTF-8, найден байт " + Hex(byte);
                return false;
            }
            i += length;
        }
        return true;
    }

    std::size_t Place() const { return at; }

  private:
    std::uint32_t ColumnOf(std::size_t place) const {
        std::uint32_t column = 1;
        for (std::size_t i = 0; i < place && i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                ++column;
            }
        }
        return column;
    }

    std::string_view text;
    std::size_t at = 0;
    std::uint32_t number;
    LessonError& error;
};

bool ReadNumber(std::string_view word, std::uint8_t low, std::uint8_t high, std::uint8_t& out) {
    unsigned value = 0;
    const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || fault != std::errc{} || end != word.data() + word.size() || value < low ||
        value > high) {
        return false;
    }
    out = static_cast<std::uint8_t>(value);
    return true;
}

std::uint8_t StateOfLetter(char letter) {
    switch (Lower(letter)) {
    case 'm':
        return csModified;
    case 'e':
        return csExclusive;
    case 's':
        return csShared;
    case 'i':
        return csInvalid;
    default:
        return csEmpty;
    }
}

constexpr std::string_view BlockExpected = "ожидался номер блока от 1 до 12";
constexpr std::string_view EndExpected = "ожидался конец строки";

bool ReadEnd(LineCursor& cursor) {
    return cursor.AtEnd() || cursor.Fault(EndExpected);
}

bool ReadStep(LineCursor& cursor, std::uint8_t processor, LessonItem& item) {
    item.Kind = ItemKind::Step;
    item.Step = {processor, 0, 0};
    const std::string_view operation = cursor.Word();
    if (SameWord(operation, "read")) {
        item.Step.Operation = opRead;
    } else if (SameWord(operation, "write")) {
        item.Step.Operation = opWrite;
    } else if (SameWord(operation, "evict")) {
        item.Step.Operation = opEvict;
    } else if (SameWord(operation, "clear")) {
        item.Step.Operation = opClear;
    } else {
        return cursor.Fault("ожидалась операция read, write, evict или clear");
    }
    cursor.TakeWord();
    if (item.Step.Operation == opClear) {
        return cursor.AtEnd() || cursor.Fault("после clear ожидался конец строки: clear "
                                              "очищает весь кэш, без номера блока");
    }
    if (!ReadNumber(cursor.Word(), 1, BlockCount, item.Step.Block)) {
        return cursor.Fault(BlockExpected);
    }
    cursor.TakeWord();
    return ReadEnd(cursor);
}

// "expect block B: X X X X"; the word "block" is already taken.
bool ReadBlockExpect(LineCursor& cursor, LessonItem& item) {
    item.Kind = ItemKind::ExpectBlock;
    item.Block = {};
    if (!ReadNumber(cursor.Word(":"), 1, BlockCount, item.Block.Block)) {
        return cursor.Fault(BlockExpected, ":");
    }
    cursor.TakeWord(":");
    if (!cursor.Peek(':')) {
        return cursor.Fault("ожидалось ':' после номера блока");
    }
    cursor.Skip();
    for (std::uint8_t p = 0; p < ProcessorCount; ++p) {
        const std::string_view word = cursor.Word();
        std::uint8_t state = csEmpty;
        if (word.size() != 1 || (word != "-" && (state = StateOfLetter(word[0])) == csEmpty)) {
            return cursor.Fault(p == 0 ? "ожидалось состояние M, E, S, I или '-' для кэша "
                                         "процессора 1"
                                       : "ожидалось состояние M, E, S, I или '-' для кэша "
                                         "следующего процессора (их четыре)");
        }
        item.Block.States[p] = state;
        cursor.TakeWord();
    }
    return cursor.AtEnd() ||
           cursor.Fault("ожидался конец строки после состояний четырёх процессоров");
}

// "expect CACHES": four groups of lines such as "S5 I3", separated by '|'.
bool ReadCachesExpect(LineCursor& cursor, LessonItem& item) {
    item.Kind = ItemKind::ExpectCaches;
    item.Caches = {};
    for (std::uint8_t p = 0; p < ProcessorCount; ++p) {
        if (p > 0) {
            if (!cursor.Peek('|')) {
                return cursor.Fault(
                    "ожидался '|' и строки кэша следующего процессора (групп должно быть "
                    "четыре)",
                    "|");
            }
            cursor.Skip();
        }
        CacheExpect& cache = item.Caches.Caches[p];
        while (!cursor.AtEnd() && !cursor.Peek('|')) {
            const std::string_view word = cursor.Word("|");
            const std::uint8_t state = word.empty() ? csEmpty : StateOfLetter(word[0]);
            std::uint8_t block = 0;
            if (state == csEmpty) {
                return cursor.Fault("ожидалась строка кэша: состояние M, E, S или I и номер "
                                    "блока, например S5",
                                    "|");
            }
            if (!ReadNumber(word.substr(1), 1, BlockCount, block)) {
                return cursor.FaultAt(cursor.Place() + 1, BlockExpected, word.substr(1));
            }
            if (cache.Count == LineCount) {
                return cursor.Fault("в кэше не больше 12 строк, а здесь 13-я", "|");
            }
            cache.Lines[cache.Count++] = {state, block};
            cursor.TakeWord("|");
        }
    }
    return cursor.AtEnd() ||
           cursor.Fault("ожидался конец строки после кэша процессора 4 (групп должно быть "
                        "четыре)",
                        "|");
}

} // namespace

LineKind ReadLessonLine(std::string_view line, std::uint32_t number, LessonItem& item,
                        LessonError& error) {
    if (number == 1 && line.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        line.remove_prefix(ByteOrderMark.size());
    }
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (line.size() > MaxLineBytes) {
        error = {number, static_cast<std::uint32_t>(MaxLineBytes + 1),
                 "ожидалась строка не длиннее 1000 байт, найдена длиннее"};
        return LineKind::Fault;
    }
    LineCursor cursor(line, number, error);
    if (!cursor.CheckText()) {
        return LineKind::Fault;
    }
    if (cursor.AtEnd()) {
        return LineKind::Blank;
    }
    item = {};
    item.Line = number;
    const std::string_view first = cursor.Word();
    bool read = false;
    std::uint8_t processor = 0;
    if (SameWord(first, "expect")) {
        cursor.TakeWord();
        if (SameWord(cursor.Word(), "block")) {
            cursor.TakeWord();
            read = ReadBlockExpect(cursor, item);
        } else {
            read = ReadCachesExpect(cursor, item);
        }
    } else if (ReadNumber(first, 1, ProcessorCount, processor)) {
        cursor.TakeWord();
        read = ReadStep(cursor, processor, item);
    } else {
        read = cursor.Fault("ожидался номер процессора от 1 до 4 или expect");
    }
    return read ? LineKind::Item : LineKind::Fault;
}

bool ReadLesson(std::string_view text, Lesson& lesson, LessonError& error) {
    lesson.Items.clear();
    std::uint32_t number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        LessonItem item{};
        switch (ReadLessonLine(text.substr(start, end - start), ++number, item, error)) {
        case LineKind::Blank:
            break;
        case LineKind::Item:
            lesson.Items.push_back(item);
            break;
        case LineKind::Fault:
            return false;
        }
        start = end + 1;
    }
    return true;
}
