// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson_reader.h"

#include "lesson_writer.h"
#include "protocol_words.h"
#include "utf8.h"

#include "cache_table.h"
#include "protocol.h"

#include <algorithm>
#include <charconv>
#include <utility>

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

// The length a UTF-8 lead byte announces: 1 for ASCII, 0 for a byte that
// leads no sequence.
std::size_t LeadLength(unsigned char first) {
    if (first < 0x80) {
        return 1;
    }
    if (first >= 0xC2 && first <= 0xDF) {
        return 2;
    }
    if (first >= 0xE0 && first <= 0xEF) {
        return 3;
    }
    if (first >= 0xF0 && first <= 0xF4) {
        return 4;
    }
    return 0;
}

// The length of the UTF-8 sequence at `at`, or 0 when it is not one.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    return Utf8SequenceLength(text.substr(at));
}

// The bytes to step over to the next character: one for a byte that starts none.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    return std::max<std::size_t>(1, SequenceLength(text, at));
}

std::string Hex(unsigned char byte) {
    constexpr char Digits[] = "0123456789ABCDEF";
    return std::string("0x") + Digits[byte >> 4] + Digits[byte & 0xF];
}

// Characters that look like a blank, or like nothing at all, but are none of
// the blanks words are separated by: what a word processor or a web page
// leaves in a line copied from it.
struct LookAlike {
    std::string_view Bytes;
    std::string_view Name;
    bool Blank; // shown as a blank; otherwise not shown at all
};

constexpr LookAlike LookAlikes[] = {
    {"\xC2\xA0", "неразрывный пробел U+00A0", true},
    {"\xE2\x80\xAF", "узкий неразрывный пробел U+202F", true},
    {"\xE2\x80\x82", "пробел U+2002", true},
    {"\xE2\x80\x83", "пробел U+2003", true},
    {"\xE2\x80\x89", "тонкий пробел U+2009", true},
    {"\xE3\x80\x80", "пробел U+3000", true},
    {"\xE2\x80\x8B", "невидимый символ U+200B (пробел нулевой ширины)", false},
    {"\xE2\x81\xA0", "невидимый символ U+2060", false},
    {"\xEF\xBB\xBF", "невидимый символ U+FEFF (метка порядка байтов)", false},
};

const LookAlike* LookAlikeAt(std::string_view text, std::size_t at) {
    for (const LookAlike& look : LookAlikes) {
        if (text.substr(at, look.Bytes.size()) == look.Bytes) {
            return &look;
        }
    }
    return nullptr;
}

// Windows-1251 spells each Russian letter as one byte, 0xC0 to 0xFF (ё and Ё
// as 0xB8 and 0xA8): two or more of them in a row are a Russian word, never UTF-8.
bool LooksLikeWindows1251(std::string_view text, std::size_t at) {
    std::size_t letters = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            break;
        }
        if (byte < 0xC0 && byte != 0xA8 && byte != 0xB8) {
            return false;
        }
        ++letters;
    }
    return letters >= 2;
}

// UTF-16 puts a NUL beside every Latin letter, digit and blank: the NUL at
// `at` has a character beside it and another NUL two bytes off. (A run of
// NULs alone, as a device of zeros gives, is no text at all.)
bool LooksLikeUtf16(std::string_view text, std::size_t at) {
    const auto is = [&](std::size_t i, bool nul) {
        return i < text.size() && (text[i] == '\0') == nul;
    };
    return (is(at + 1, false) || (at >= 1 && is(at - 1, false))) &&
           (is(at + 2, true) || (at >= 2 && is(at - 2, true)));
}

constexpr std::string_view NotUtf8 = "ожидался текст в кодировке UTF-8, а файл, похоже, в ";
constexpr std::string_view SaveAsUtf8 = ": сохраните его в кодировке UTF-8";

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
    // `found` is part of the line, from `place` on.
    bool FaultAt(std::size_t place, std::string_view expected, std::string_view found) {
        std::string message(expected);
        if (found.empty()) {
            message += ", найден конец строки";
            return Say(place, message);
        }
        // A blank that is no blank breaks the word it sits in: it is the fault.
        const auto start = static_cast<std::size_t>(found.data() - text.data());
        for (std::size_t i = 0; i < found.size(); i += CharacterLength(found, i)) {
            const LookAlike* look = LookAlikeAt(found, i);
            if (look != nullptr && look->Blank) {
                return Say(start + i, "ожидался обычный пробел или табуляция, найден " +
                                          std::string(look->Name) +
                                          ": замените его обычным пробелом");
            }
            if (look != nullptr) {
                return Say(start + i, "найден " + std::string(look->Name) + ": удалите его");
            }
        }
        message += ", найдено «";
        std::size_t shown = 0;
        std::size_t i = 0;
        while (i < found.size() && shown < ShownCharacters) {
            i += CharacterLength(found, i);
            ++shown;
        }
        message += found.substr(0, i);
        message += i < found.size() ? "…»" : "»";
        return Say(place, message);
    }
    // Fails at the place with the message as it is.
    bool Say(std::size_t place, std::string message) {
        error.Line = number;
        error.Column = ColumnOf(place);
        error.Message = std::move(message);
        return false;
    }

    // Refuses bytes that are no text (invalid UTF-8, NUL and other control
    // characters) among the first `limit`; a character that the limit cuts is
    // left to the caller. A file in another encoding, or with other line ends,
    // is named as such.
    bool CheckText(std::size_t limit) {
        for (std::size_t i = 0; i < text.size() && i < limit;) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte == '\r') {
                return Say(i, "найден конец строки CR: сохраните файл с концами строк LF или CRLF");
            }
            if (byte == 0) {
                return Say(i, LooksLikeUtf16(text, i)
                                  ? std::string(NotUtf8) + "UTF-16 (найден нулевой байт)" +
                                        std::string(SaveAsUtf8)
                                  : std::string("ожидался текст, найден нулевой байт"));
            }
            if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
                return Say(i, "ожидался текст, найден управляющий символ " + Hex(byte));
            }
            if (i + LeadLength(byte) > limit) {
                break;
            }
            const std::size_t length = SequenceLength(text, i);
            if (length == 0) {
                return Say(i, EncodingFault(i));
            }
            i += length;
        }
        return true;
    }

    // The column of the character that holds the byte at `place`.
    std::uint32_t ColumnOfByte(std::size_t place) const {
        while (place > 0 && place < text.size() &&
               (static_cast<unsigned char>(text[place]) & 0xC0) == 0x80) {
            --place;
        }
        return ColumnOf(place);
    }

    std::size_t Place() const { return at; }

  private:
    // Why the bytes at `at` are not UTF-8.
    std::string EncodingFault(std::size_t at) const {
        const auto byte = static_cast<unsigned char>(text[at]);
        const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
        if (number == 1 && at == 0 &&
            ((byte == 0xFF && next == 0xFE) || (byte == 0xFE && next == 0xFF))) {
            return std::string(NotUtf8) + "UTF-16 (он начинается байтами " + Hex(byte) + " " +
                   Hex(next) + ")" + std::string(SaveAsUtf8);
        }
        if (LooksLikeWindows1251(text, at)) {
            return std::string(NotUtf8) + "Windows-1251 (найден байт " + Hex(byte) + ")" +
                   std::string(SaveAsUtf8);
        }
        return "ожидался текст в кодировке UTF-8, найден байт " + Hex(byte);
    }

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

// The state a word starts with in any protocol, and its letters ("Sc" and
// "Sm" take two); csEmpty for none.
std::uint8_t StateOfWord(std::string_view word, std::size_t& letters) {
    letters = 1;
    if (word.empty()) {
        return csEmpty;
    }
    if (word.size() > 1 && Lower(word[0]) == 's' &&
        (Lower(word[1]) == 'c' || Lower(word[1]) == 'm')) {
        letters = 2;
        return Lower(word[1]) == 'c' ? csSharedClean : csSharedModified;
    }
    switch (Lower(word[0])) {
    case 'm':
        return csModified;
    case 'o':
        return csOwned;
    case 'e':
        return csExclusive;
    case 's':
        return csShared;
    case 'i':
        return csInvalid;
    case 'f':
        return csForward;
    default:
        return csEmpty;
    }
}

// The protocol a line is read under, and how the expects name its states.
class ExpectLetters {
  public:
    explicit ExpectLetters(const LessonContext& context)
        : protocol(LessonProtocol(context)), table(TableOf(protocol)),
          unnamed(context.Stated == 0 && context.Given == 0) {}

    // The state the word starts with in this protocol; csEmpty for none.
    std::uint8_t Of(std::string_view word, std::size_t& letters) const {
        const std::uint8_t state = StateOfWord(word, letters);
        return HasState(table, state) ? state : csEmpty;
    }

    // "M, E, S, I", or with `last` before the final letter ("… или I").
    std::string List(std::string_view last = ", ") const {
        return FormatStateLetters(protocol, last);
    }

    // A letter of another protocol's state: which one this lesson's lacks.
    bool Refuse(LineCursor& cursor, std::size_t place, std::uint8_t state,
                std::string_view expected) {
        return cursor.Say(place, "в протоколе " + std::string(ProtocolName(protocol)) +
                                     " нет состояния " + std::string(StateLetter(state)) +
                                     std::string(Unnamed()) + ": " + std::string(expected));
    }

    // Whether an owner's cache may answer a miss: "C1>2" in "expect bus".
    bool SendsBetweenCaches() const { return SendsCacheToCache(table); }
    bool RefuseBetweenCaches(LineCursor& cursor, std::size_t place, std::string_view expected) {
        return cursor.Say(place, "в протоколе " + std::string(ProtocolName(protocol)) +
                                     " нет передач из кэша в кэш" + std::string(Unnamed()) + ": " +
                                     std::string(expected));
    }

    // Whether a write updates the other copies: "U1" in "expect bus".
    bool UpdatesOthers() const { return UpdatesCopies(table); }
    bool RefuseUpdate(LineCursor& cursor, std::size_t place, std::string_view expected) {
        return cursor.Say(place, "в протоколе " + std::string(ProtocolName(protocol)) +
                                     " копии не обновляются, а аннулируются" +
                                     std::string(Unnamed()) + ": " + std::string(expected));
    }

  private:
    std::string_view Unnamed() const {
        return unnamed ? " (урок без строки protocol идёт по MESI)" : "";
    }

    std::uint8_t protocol;
    const ProtocolTable& table;
    bool unnamed; // neither the lesson nor the command line names its protocol
};

constexpr std::string_view BlockExpected = "ожидался номер блока от 1 до 12";
constexpr std::string_view EndExpected = "ожидался конец строки";

bool ReadEnd(LineCursor& cursor) {
    return cursor.AtEnd() || cursor.Fault(EndExpected);
}

// The ':' after the words of a form ("block 5", "writeback", "bus").
bool ReadColon(LineCursor& cursor, std::string_view after) {
    if (!cursor.Peek(':')) {
        return cursor.Fault("ожидалось «:» после " + std::string(after));
    }
    cursor.Skip();
    return true;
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
bool ReadBlockExpect(LineCursor& cursor, LessonItem& item, ExpectLetters& letters) {
    item.Kind = ItemKind::ExpectBlock;
    item.Block = {};
    if (!ReadNumber(cursor.Word(":"), 1, BlockCount, item.Block.Block)) {
        return cursor.Fault(BlockExpected, ":");
    }
    cursor.TakeWord(":");
    if (!ReadColon(cursor, "номера блока")) {
        return false;
    }
    const std::string states = "ожидалось состояние " + letters.List() + " или «-» для кэша ";
    for (std::uint8_t p = 0; p < ProcessorCount; ++p) {
        const std::string_view word = cursor.Word();
        std::size_t size = 1;
        const std::uint8_t state = word == "-" ? csEmpty : letters.Of(word, size);
        if (word != "-" && (state == csEmpty || word.size() != size)) {
            const std::string expected =
                states + (p == 0 ? "процессора1" : "следующего процессора (их четыре)");
            const std::uint8_t named = StateOfWord(word, size);
            if (named != csEmpty && word.size() == size) {
                return letters.Refuse(cursor, cursor.Place(), named, expected);
            }
            return cursor.Fault(expected);
        }
        item.Block.States[p] = state;
        cursor.TakeWord();
    }
    return cursor.AtEnd() ||
           cursor.Fault("ожидался конец строки после состояний четырёх процессоров");
}

// "expect writeback: yes|no"; the word "writeback" is already taken.
bool ReadWriteBackExpect(LineCursor& cursor, LessonItem& item) {
    item.Kind = ItemKind::ExpectWriteBack;
    if (!ReadColon(cursor, "writeback")) {
        return false;
    }
    const std::string_view answer = cursor.Word();
    if (!SameWord(answer, "yes") && !SameWord(answer, "no")) {
        return cursor.Fault("ожидалось yes или no: записал ли шаг блок из кэша в ОП");
    }
    item.WriteBack = SameWord(answer, "yes");
    cursor.TakeWord();
    return ReadEnd(cursor);
}

// "W3", "R1", "C1>2" (from cache 1 into cache 2, where a protocol lets an
// owner answer a miss) or "U1" (cache 1's new data to the other copies, where
// a protocol updates them); numbers as a step's, leading zeros and all.
bool ReadBusTransfer(std::string_view word, BusTransfer& transfer) {
    transfer = {};
    switch (word.empty() ? '\0' : Lower(word[0])) {
    case 'w':
        return ReadNumber(word.substr(1), 1, ProcessorCount, transfer.WriteFromCache);
    case 'r':
        return ReadNumber(word.substr(1), 1, ProcessorCount, transfer.ReadIntoCache);
    case 'u':
        // An update: the writer both sends and takes, as the queue holds it.
        if (!ReadNumber(word.substr(1), 1, ProcessorCount, transfer.WriteFromCache)) {
            return false;
        }
        transfer.ReadIntoCache = transfer.WriteFromCache;
        return true;
    case 'c': {
        const std::size_t arrow = word.find('>');
        return arrow != std::string_view::npos &&
               ReadNumber(word.substr(1, arrow - 1), 1, ProcessorCount, transfer.WriteFromCache) &&
               ReadNumber(word.substr(arrow + 1), 1, ProcessorCount, transfer.ReadIntoCache) &&
               transfer.WriteFromCache != transfer.ReadIntoCache;
    }
    default:
        return false;
    }
}

constexpr std::string_view BusExpected =
    "ожидалась передача по шине: W или R и номер процессора от 1 до 4, например ";

// "expect bus: W3 R1" or "expect bus: -"; the word "bus" is already taken.
bool ReadBusExpect(LineCursor& cursor, LessonItem& item, ExpectLetters& letters) {
    item.Kind = ItemKind::ExpectBus;
    item.Bus = {};
    if (!ReadColon(cursor, "bus")) {
        return false;
    }
    if (cursor.Word() == "-") {
        cursor.TakeWord();
        return cursor.AtEnd() ||
               cursor.Fault("после «-» ожидался конец строки: «-» значит, что передач нет");
    }
    do {
        BusTransfer transfer{};
        const bool between = !cursor.Word().empty() && Lower(cursor.Word()[0]) == 'c';
        // Refused as the reader refuses O under MESI: such a step could never hold.
        if (between && !letters.SendsBetweenCaches()) {
            return letters.RefuseBetweenCaches(cursor, cursor.Place(),
                                               std::string(BusExpected) + "W3 R1");
        }
        if (!cursor.Word().empty() && Lower(cursor.Word()[0]) == 'u' && !letters.UpdatesOthers()) {
            return letters.RefuseUpdate(cursor, cursor.Place(), std::string(BusExpected) + "W3 R1");
        }
        if (!ReadBusTransfer(cursor.Word(), transfer)) {
            return cursor.Fault(between ? "ожидалась передача из кэша в кэш: C, номер отдающего "
                                          "процессора от 1 до 4, «>» и номер получающего, "
                                          "например C1>2"
                                : item.Bus.Count == 0
                                    ? std::string(BusExpected) + "W3 R1, или «-», если передач нет"
                                    : std::string(BusExpected) + "R1");
        }
        if (item.Bus.Count == QueueCapacity) {
            return cursor.Fault("у шага не больше 14 передач, а здесь 15-я");
        }
        item.Bus.Transfers[item.Bus.Count++] = transfer;
        cursor.TakeWord();
    } while (!cursor.AtEnd());
    return true;
}

// "expect CACHES": four groups of lines such as "S5 I3", separated by '|'.
bool ReadCachesExpect(LineCursor& cursor, LessonItem& item, ExpectLetters& letters) {
    item.Kind = ItemKind::ExpectCaches;
    item.Caches = {};
    const std::string line =
        "ожидалась строка кэша: состояние " + letters.List(" или ") + " и номер блока, например S5";
    for (std::uint8_t p = 0; p < ProcessorCount; ++p) {
        if (p > 0) {
            if (!cursor.Peek('|')) {
                return cursor.Fault("ожидалась черта «|» и кэш следующего процессора (кэшей "
                                    "должно быть четыре)",
                                    "|");
            }
            cursor.Skip();
        }
        CacheExpect& cache = item.Caches.Caches[p];
        while (!cursor.AtEnd() && !cursor.Peek('|')) {
            const std::string_view word = cursor.Word("|");
            std::size_t size = 1;
            const std::uint8_t state = letters.Of(word, size);
            std::uint8_t block = 0;
            const std::uint8_t named = StateOfWord(word, size);
            if (state == csEmpty && named != csEmpty) {
                return letters.Refuse(cursor, cursor.Place(), named, line);
            }
            if (state == csEmpty) {
                return cursor.Fault(line, "|");
            }
            if (word.size() == size) {
                // "E 5": the number is taken for a line of its own.
                return cursor.Say(cursor.Place() + size, "после буквы состояния сразу номер "
                                                         "блока, например " +
                                                             std::string(StateLetter(state)) + "5");
            }
            if (!ReadNumber(word.substr(size), 1, BlockCount, block)) {
                return cursor.FaultAt(cursor.Place() + size, BlockExpected, word.substr(size));
            }
            if (cache.Count == LineCount) {
                return cursor.Fault("в кэше не больше 12 строк, а здесь 13-я", "|");
            }
            cache.Lines[cache.Count++] = {state, block};
            cursor.TakeWord("|");
        }
    }
    return cursor.AtEnd() ||
           cursor.Fault("ожидался конец строки после кэша процессора4 (кэшей должно быть "
                        "четыре)",
                        "|");
}

// "expect" and what follows it; the word "expect" is already taken.
bool ReadExpect(LineCursor& cursor, LessonItem& item, const LessonContext& context) {
    ExpectLetters letters(context);
    const std::string_view form = cursor.Word(":");
    if (SameWord(form, "block")) {
        cursor.TakeWord(":");
        return ReadBlockExpect(cursor, item, letters);
    }
    if (SameWord(form, "writeback")) {
        cursor.TakeWord(":");
        return ReadWriteBackExpect(cursor, item);
    }
    if (SameWord(form, "bus")) {
        cursor.TakeWord(":");
        return ReadBusExpect(cursor, item, letters);
    }
    return ReadCachesExpect(cursor, item, letters);
}

// "protocol moesi"; the word "protocol", which starts at `start`, is already
// taken. Only the lesson's beginning names it, once, and as the command line
// does if that names one.
bool ReadProtocol(LineCursor& cursor, std::size_t start, std::uint32_t number,
                  LessonContext& context) {
    if (context.Stated != 0) {
        return cursor.Say(start, "протокол уже назван в строке " +
                                     std::to_string(context.StatedLine) +
                                     ": у урока одна строка protocol");
    }
    if (context.Begun) {
        return cursor.Say(start, "строка protocol стоит после шага или ожидания: протокол "
                                 "называют в начале урока, до первого шага");
    }
    std::string key(cursor.Word());
    for (char& c : key) {
        c = Lower(c);
    }
    const std::uint8_t protocol = FindProtocol(key);
    if (protocol == 0) {
        return cursor.Fault("ожидалось имя протокола " + ProtocolKeyWords(" или "));
    }
    if (context.Given != 0 && context.Given != protocol) {
        return cursor.Say(cursor.Place(),
                          "урок написан для протокола " + std::string(ProtocolName(protocol)) +
                              ", а в командной строке --protocol=" +
                              std::string(ProtocolKey(context.Given)) + ": уберите одно из двух");
    }
    cursor.TakeWord();
    if (!ReadEnd(cursor)) {
        return false;
    }
    context.Stated = protocol;
    context.StatedLine = number;
    return true;
}

} // namespace

std::uint8_t LessonProtocol(const LessonContext& context) {
    return context.Stated != 0 ? context.Stated : context.Given != 0 ? context.Given : protocolMesi;
}

LineKind ReadLessonLine(std::string_view line, std::uint32_t number, LessonItem& item,
                        LessonError& error, LessonContext& context) {
    if (number == 1 && line.substr(0, ByteOrderMark.size()) == ByteOrderMark) {
        line.remove_prefix(ByteOrderMark.size());
    }
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    LineCursor cursor(line, number, error);
    // A fault before the limit is told first: it is where the reader stopped.
    if (!cursor.CheckText(MaxLineBytes)) {
        return LineKind::Fault;
    }
    if (line.size() > MaxLineBytes) {
        error = {number, cursor.ColumnOfByte(MaxLineBytes),
                 "ожидалась строка не длиннее 1000 байт (русская буква — два байта), найдена "
                 "длиннее"};
        return LineKind::Fault;
    }
    if (cursor.AtEnd()) {
        return LineKind::Blank;
    }
    item = {};
    item.Line = number;
    const std::string_view first = cursor.Word();
    const std::size_t start = cursor.Place();
    std::uint8_t processor = 0;
    // "protocol: msi", written as the expects are: the colon is the fault.
    if (first.size() > 8 && SameWord(first.substr(0, 8), "protocol") && first[8] == ':') {
        cursor.Say(start + 8, "строка protocol пишется без двоеточия: ожидалось " +
                                  ProtocolKeyWords(" или ", "protocol "));
        return LineKind::Fault;
    }
    if (SameWord(first, "protocol")) {
        cursor.TakeWord();
        return ReadProtocol(cursor, start, number, context) ? LineKind::Protocol : LineKind::Fault;
    }
    bool read = false;
    if (SameWord(first, "expect")) {
        cursor.TakeWord();
        read = ReadExpect(cursor, item, context);
    } else if (ReadNumber(first, 1, ProcessorCount, processor)) {
        cursor.TakeWord();
        read = ReadStep(cursor, processor, item);
    } else {
        read = cursor.Fault("ожидался номер процессора от 1 до 4 или expect");
    }
    context.Begun = context.Begun || read;
    return read ? LineKind::Item : LineKind::Fault;
}

bool ReadLesson(std::string_view text, Lesson& lesson, LessonError& error, std::uint8_t given) {
    lesson.Items.clear();
    lesson.Protocol = 0;
    LessonContext context{};
    context.Given = given;
    std::uint32_t number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        LessonItem item{};
        switch (ReadLessonLine(text.substr(start, end - start), ++number, item, error, context)) {
        case LineKind::Blank:
            break;
        case LineKind::Item:
            lesson.Items.push_back(item);
            break;
        case LineKind::Protocol:
            lesson.Protocol = context.Stated;
            break;
        case LineKind::Fault:
            return false;
        }
        start = end + 1;
    }
    return true;
}
