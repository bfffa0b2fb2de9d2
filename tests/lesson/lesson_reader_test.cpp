// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The lesson reader: what it accepts, and where and why it refuses the rest.
#include "row_name.h"

#include "lesson_reader.h"
#include "lesson_writer.h"

#include "protocol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using row_printing::PrintTo;

// A lesson that must be read, with its items written back as text. The two protocols come last and
// default to 0, so a row mentions them only when it needs them.
struct GoodCase {
    const char* Name;
    std::string Text;
    // Each item begins with the number of its line, so blank lines and comments are seen to be
    // counted. The form is the writer's own, whatever the spelling in the lesson.
    const char* Items;         // each item as the writer writes it, "; " between
    std::uint8_t Given = 0;    // the command line's --protocol
    // Stays 0 if the protocol came from the command line alone: the reader reports what the lesson
    // itself says, not what it was read under.
    std::uint8_t Protocol = 0; // the lesson's own protocol line's
};

// Turns the items back into text through the lesson writer, so one string shows kinds, numbers,
// states and lines together. A lesson «1 read 5», an empty line and «2 clear» gives «1:1 read 5;
// 3:2 clear». This makes the rows tests of the writer as well: a fault in either side shows as a
// difference.
std::string Written(const Lesson& lesson) {
    std::string text;
    for (const LessonItem& item : lesson.Items) {
        // The separator goes before every item but the first, so an empty lesson gives an empty
        // string and none ends in a separator.
        if (!text.empty()) {
            text += "; ";
        }
        text += std::to_string(item.Line) + ":" + FormatLessonItem(item);
    }
    return text;
}

// What is read comes out in one spelling: «01 read 007» as «1 read 7», «s5 i3» as «S5 I3», «W01
// C01>002» as «W1 C1>2». Order is kept, so «W3 R1» is not sorted. Some rows need a protocol to be
// legal at all: O and cache-to-cache transfers are read here under MOESI, named by the lesson's
// line, by Given or by both if they agree. Where a protocol line is present it takes a line number
// but gives no item. Literals are split after \xBF because a following digit would join the
// escape.
const GoodCase GoodCases[] = {
    {"empty file", "", ""},
    {"only comments and blanks", "# a lesson\n\n   \t\n# end", ""},
    {"each operation", "1 read 5\n2 write 12\n3 evict 1\n4 clear\n",
     "1:1 read 5; 2:2 write 12; 3:3 evict 1; 4:4 clear"},
    {"words in any case, tabs between", "1\tREAD\t5\n2 Write 3", "1:1 read 5; 2:2 write 3"},
    {"CRLF line ends and a byte-order mark",
     "\xEF\xBB\xBF"
     "1 read 5\r\n\r\nexpect E5 | | |\r\n",
     "1:1 read 5; 3:expect E5 | | |"},
    {"a comment after a step", "1 read 5 # the first read\n2 read 5#no blank",
     "1:1 read 5; 2:2 read 5"},
    {"leading zeros", "01 read 007", "1:1 read 7"},
    {"no line end at the end", "1 read 5", "1:1 read 5"},
    {"caches, written tightly or loosely", "expect S5|S5||\nexpect  s5 i3 |  | | M12 ",
     "1:expect S5 | S5 | |; 2:expect S5 I3 | | | M12"},
    {"all caches empty", "expect | | |", "1:expect | | |"},
    {"twelve lines in a cache", "expect M1 M2 M3 M4 M5 M6 M7 M8 M9 M10 M11 M12 | | |",
     "1:expect M1 M2 M3 M4 M5 M6 M7 M8 M9 M10 M11 M12 | | |"},
    {"a block's states", "expect block 5: S S - -\nEXPECT BLOCK 12 : m - i e",
     "1:expect block 5: S S - -; 2:expect block 12: M - I E"},
    {"Cyrillic in a comment", "1 read 5 # чтение блока", "1:1 read 5"},
    {"a write-back, either way and in any case",
     "expect writeback: yes\nEXPECT WriteBack : NO # none\nexpect writeback:yes",
     "1:expect writeback: yes; 2:expect writeback: no; 3:expect writeback: yes"},
    {"the bus, with transfers and with none",
     "expect bus: W3 R1\nexpect bus: -\nexpect BUS:r2\t w4 # both",
     "1:expect bus: W3 R1; 2:expect bus: -; 3:expect bus: R2 W4"},
    {"a transfer from cache to cache", "expect bus: C1>2 w3\nexpect bus: c4>1",
     "1:expect bus: C1>2 W3; 2:expect bus: C4>1", protocolMoesi},
    {"leading zeros on the bus, as in a step", "protocol moesi\nexpect bus: W01 C01>002 R4",
     "2:expect bus: W1 C1>2 R4", 0, protocolMoesi},
    {"Dragon's two-letter states and an update on the bus",
     "protocol dragon\nexpect Sm5 sc3 | Sc5 | |\nexpect block 5: Sm Sc - -\nexpect bus: C1>2 u2",
     "2:expect Sm5 Sc3 | Sc5 | |; 3:expect block 5: Sm Sc - -; 4:expect bus: C1>2 U2", 0,
     protocolDragon},
    {"MESIF's forwarder", "protocol mesif\nexpect block 5: S F - -", "2:expect block 5: S F - -", 0,
     protocolMesif},
    {"a clear's fourteen transfers on the bus",
     "expect bus: W1 W1 W1 W1 W1 W1 W1 W1 W1 W1 W1 W1 W1 W1",
     "1:expect bus: W1 W1 W1 W1 W1 W1 W1 W1 W1 W1 W1 W1 W1 W1"},
    {"a no-break space in a comment",
     "1 read 5 # блок\xC2\xA0"
     "5",
     "1:1 read 5"},
    {"MOESI's owner, by its protocol line",
     "# производитель и потребитель\n\nprotocol moesi\nexpect block 5: O S - -\nexpect O5 | S5 | |",
     "4:expect block 5: O S - -; 5:expect O5 | S5 | |", 0, protocolMoesi},
    {"a protocol line in any case, with a comment", "\xEF\xBB\xBF  PROTOCOL Msi # без E\n1 read 5",
     "2:1 read 5", 0, protocolMsi},
    {"MESI named as it need not be", "protocol mesi\nexpect block 5: E - - -",
     "2:expect block 5: E - - -", 0, protocolMesi},
    {"O by the command line's protocol", "expect o5 | | |", "1:expect O5 | | |", protocolMoesi, 0},
    {"the command line and the lesson agree", "protocol moesi\nexpect | O5 | |",
     "2:expect | O5 | |", protocolMoesi, protocolMoesi},
};

// Gives the test below one row at a time and holds nothing of its own.
class ReadsLesson : public testing::TestWithParam<GoodCase> {};

// Reads the text under the row's command-line protocol and checks two results: the items, by way
// of Written, and the protocol that the lesson named.
TEST_P(ReadsLesson, AsWritten) {
    const GoodCase& c = GetParam();
    Lesson lesson;
    LessonError error{};
    // Stops at a refusal, as the items mean nothing then, and shows the place and the words of the
    // fault, which the row's name alone would not explain.
    ASSERT_TRUE(ReadLesson(c.Text, lesson, error, c.Given))
        << error.Line << ":" << error.Column << ": " << error.Message;
    EXPECT_EQ(Written(lesson), c.Items);
    // Checked apart from the items, as the written form shows steps and expects and leaves the
    // protocol out.
    EXPECT_EQ(lesson.Protocol, c.Protocol);
}

INSTANTIATE_TEST_SUITE_P(Lessons, ReadsLesson, testing::ValuesIn(GoodCases), RowName());

// A lesson that must be refused, with the exact place and the exact words. Only one fault is
// reported, so a text with several shows which comes first.
struct BadCase {
    const char* Name;
    std::string Text;
    // Counted from 1, with blank and comment lines included.
    std::uint32_t Line;
    // Counted from 1 in characters, as an editor shows it. Where something is missing it points to
    // the place where it should have stood: after «1» alone that is column 2.
    std::uint32_t Column;
    // The whole message without a path or a position, which the caller puts in front.
    std::string Message;
    // 0 if none was given. It changes the wording too: the remark that a lesson without a protocol
    // line runs by MESI appears only where nothing named a protocol.
    std::uint8_t Given = 0; // the command line's --protocol
};

// Ten bytes of step and comment sign, then as many letters as a whole line may have: 10 bytes too
// long, and refused at column 1001, the first one past the limit. It must stand above BadCases,
// which copies it while being initialised.
const std::string LongLine = "1 read 5 #" + std::string(MaxLineBytes, 'x');
// Six hundred Russian letters: 1200 bytes, over the limit at the 501st.
std::string LongRussianLine() {
    // The sign takes one byte and each letter two, so 499 letters end at byte 999. The 500th takes
    // bytes 1000 and 1001 and crosses the limit in its middle; with the sign counted it is
    // character 501. The column must name that letter, not a byte inside it.
    std::string line = "#";
    for (int i = 0; i < 600; ++i) {
        line += "ж";
    }
    return line;
}

// The common end of the messages about a wrong encoding. The rows wrap their first part in
// std::string because + does not join two character pointers.
constexpr const char* SaveUtf8 = ": сохраните его в кодировке UTF-8";

// A comment counts as the end of the line: in «1 evict  # which?» the block is missed at column
// 10, where the sign stands. Quoted words are cut after 24 characters, ending in «…». Texts with
// zero bytes give their length, 18 or 8, because a string made from a bare pointer would stop at
// the first zero. Where two faults meet, the telling one wins: a file with CR alone is one line
// far over the limit, yet the CR at column 9 is reported. A state foreign to the protocol is named
// as such, while X, known to none, is merely «найдено».
const BadCase BadCases[] = {
    {"processor 0", "0 read 5", 1, 1,
     "ожидался номер процессора от 1 до 4 или expect, найдено «0»"},
    {"processor 5", "\n5 read 5", 2, 1,
     "ожидался номер процессора от 1 до 4 или expect, найдено «5»"},
    {"processor a word", "первый read 5", 1, 1,
     "ожидался номер процессора от 1 до 4 или expect, найдено «первый»"},
    {"a misspelt operation", "1 raed 5", 1, 3,
     "ожидалась операция read, write, evict или clear, найдено «raed»"},
    {"a missing operation", "1", 1, 2,
     "ожидалась операция read, write, evict или clear, найден конец строки"},
    {"block 0", "1 read 0", 1, 8, "ожидался номер блока от 1 до 12, найдено «0»"},
    {"block 13", "1 write 13", 1, 9, "ожидался номер блока от 1 до 12, найдено «13»"},
    {"block missing", "1 evict  # which?", 1, 10,
     "ожидался номер блока от 1 до 12, найден конец строки"},
    {"a block given to clear", "2 clear 5", 1, 9,
     "после clear ожидался конец строки: clear очищает весь кэш, без номера блока, найдено «5»"},
    {"a word too many", "1 read 5 6", 1, 10, "ожидался конец строки, найдено «6»"},
    {"expect with three caches", "expect S5 | S5 |", 1, 17,
     "ожидалась черта «|» и кэш следующего процессора (кэшей должно быть четыре), найден конец "
     "строки"},
    {"expect with five caches", "expect | | | | E1", 1, 14,
     "ожидался конец строки после кэша процессора4 (кэшей должно быть четыре), найдено «|»"},
    {"expect with a letter not M, E, S or I", "expect S5 | X5 | |", 1, 13,
     "ожидалась строка кэша: состояние M, E, S или I и номер блока, например S5, найдено «X5»"},
    {"expect with block 13", "expect S13 | | |", 1, 9,
     "ожидался номер блока от 1 до 12, найдено «13»"},
    {"expect with the block apart from its letter", "expect E 5 | | |", 1, 9,
     "после буквы состояния сразу номер блока, например E5"},
    {"expect with a letter at the end", "expect | s", 1, 11,
     "после буквы состояния сразу номер блока, например S5"},
    {"expect with thirteen lines", "expect M1 M2 M3 M4 M5 M6 M7 M8 M9 M10 M11 M12 I1 | | |", 1, 47,
     "в кэше не больше 12 строк, а здесь 13-я, найдено «I1»"},
    {"expect block 0", "expect block 0: - - - -", 1, 14,
     "ожидался номер блока от 1 до 12, найдено «0»"},
    {"expect block without colon", "expect block 5 S S - -", 1, 16,
     "ожидалось «:» после номера блока, найдено «S»"},
    {"expect block with a wrong first letter", "expect block 5: X S - -", 1, 17,
     "ожидалось состояние M, E, S, I или «-» для кэша процессора1, найдено «X»"},
    {"expect block with three states", "expect block 5: S S -", 1, 22,
     "ожидалось состояние M, E, S, I или «-» для кэша следующего процессора (их четыре), найден "
     "конец строки"},
    {"expect block with five states", "expect block 5: S S - - -", 1, 25,
     "ожидался конец строки после состояний четырёх процессоров, найдено «-»"},
    {"expect writeback without colon", "expect writeback yes", 1, 18,
     "ожидалось «:» после writeback, найдено «yes»"},
    {"expect writeback with a word not yes or no", "expect writeback: да", 1, 19,
     "ожидалось yes или no: записал ли шаг блок из кэша в ОП, найдено «да»"},
    {"expect writeback with nothing", "expect writeback:", 1, 18,
     "ожидалось yes или no: записал ли шаг блок из кэша в ОП, найден конец строки"},
    {"expect writeback with a word too many", "expect writeback: no no", 1, 22,
     "ожидался конец строки, найдено «no»"},
    {"expect bus with nothing", "expect bus:", 1, 12,
     "ожидалась передача по шине: W или R и номер процессора от 1 до 4, например W3 R1, или «-», "
     "если передач нет, найден конец строки"},
    {"expect bus with processor 5", "expect bus: W1 R5", 1, 16,
     "ожидалась передача по шине: W или R и номер процессора от 1 до 4, например R1, найдено "
     "«R5»"},
    {"expect bus with processor 5 first", "expect bus: W5", 1, 13,
     "ожидалась передача по шине: W или R и номер процессора от 1 до 4, например W3 R1, или «-», "
     "если передач нет, найдено «W5»"},
    {"expect bus with commas", "expect bus: W1, R2", 1, 13,
     "ожидалась передача по шине: W или R и номер процессора от 1 до 4, например W3 R1, или «-», "
     "если передач нет, найдено «W1,»"},
    {"expect bus from a cache into itself", "expect bus: R1 C2>2", 1, 16,
     "ожидалась передача из кэша в кэш: C, номер отдающего процессора от 1 до 4, «>» и номер "
     "получающего, например C1>2, найдено «C2>2»",
     protocolMoesi},
    {"expect bus from a cache with no arrow", "expect bus: C12", 1, 13,
     "ожидалась передача из кэша в кэш: C, номер отдающего процессора от 1 до 4, «>» и номер "
     "получающего, например C1>2, найдено «C12»",
     protocolMoesi},
    {"expect bus into cache 5", "expect bus: C1>5", 1, 13,
     "ожидалась передача из кэша в кэш: C, номер отдающего процессора от 1 до 4, «>» и номер "
     "получающего, например C1>2, найдено «C1>5»",
     protocolMoesi},
    // Refused when read, as O under MESI is: no step of theirs sends one.
    {"a transfer from cache to cache under MESI", "1 read 5\nexpect bus: R1 C1>2", 2, 16,
     "в протоколе MESI нет передач из кэша в кэш (урок без строки protocol идёт по MESI): "
     "ожидалась передача по шине: W или R и номер процессора от 1 до 4, например W3 R1"},
    {"a transfer from cache to cache under MSI", "protocol msi\nexpect bus: C2>1", 2, 13,
     "в протоколе MSI нет передач из кэша в кэш: ожидалась передача по шине: W или R и номер "
     "процессора от 1 до 4, например W3 R1"},
    {"a transfer from cache to cache under --protocol=msi", "expect bus: c2>1", 1, 13,
     "в протоколе MSI нет передач из кэша в кэш: ожидалась передача по шине: W или R и номер "
     "процессора от 1 до 4, например W3 R1",
     protocolMsi},
    {"expect bus with a transfer after none", "expect bus: - R1", 1, 15,
     "после «-» ожидался конец строки: «-» значит, что передач нет, найдено «R1»"},
    {"expect bus with fifteen transfers",
     "expect bus: W1 W1 W1 W1 W1 W1 W1 W1 W1 W1 W1 W1 W1 W1 R1", 1, 55,
     "у шага не больше 14 передач, а здесь 15-я, найдено «R1»"},
    {"a NUL byte", std::string("1 read 5\n1 re\0ad 5", 18), 2, 5,
     "ожидался текст, найден нулевой байт"},
    {"a control character", "1 read\x01 5", 1, 7, "ожидался текст, найден управляющий символ 0x01"},
    {"line ends of CR alone", "1 read 5\rexpect E5 | | |\r", 1, 9,
     "найден конец строки CR: сохраните файл с концами строк LF или CRLF"},
    {"a no-break space between words", "1\xC2\xA0read 5", 1, 2,
     "ожидался обычный пробел или табуляция, найден неразрывный пробел U+00A0: замените его "
     "обычным пробелом"},
    {"a no-break space after a block", "expect S5\xC2\xA0| | |", 1, 10,
     "ожидался обычный пробел или табуляция, найден неразрывный пробел U+00A0: замените его "
     "обычным пробелом"},
    {"a Windows-1251 comment", "1 read 5 # \xF7\xF2\xE5\xED\xE8\xE5", 1, 12,
     std::string("ожидался текст в кодировке UTF-8, а файл, похоже, в Windows-1251 (найден байт "
                 "0xF7)") +
         SaveUtf8},
    {"UTF-16 with its byte-order mark",
     std::string("\xFF\xFE"
                 "1\0 \0r\0",
                 8),
     1, 1,
     std::string("ожидался текст в кодировке UTF-8, а файл, похоже, в UTF-16 (он начинается "
                 "байтами 0xFF 0xFE)") +
         SaveUtf8},
    {"UTF-16 without one", std::string("1\0 \0r\0e\0", 8), 1, 2,
     std::string("ожидался текст в кодировке UTF-8, а файл, похоже, в UTF-16 (найден нулевой "
                 "байт)") +
         SaveUtf8},
    {"an overlong UTF-8 form", "# \xC0\xAF", 1, 3,
     "ожидался текст в кодировке UTF-8, найден байт 0xC0"},
    {"a truncated UTF-8 sequence at the end", "# \xD0", 1, 3,
     "ожидался текст в кодировке UTF-8, найден байт 0xD0"},
    {"a line over 1000 bytes", LongLine, 1, 1001,
     "ожидалась строка не длиннее 1000 байт (русская буква — два байта), найдена длиннее"},
    {"a Russian line over 1000 bytes, at the letter that crosses", LongRussianLine(), 1, 501,
     "ожидалась строка не длиннее 1000 байт (русская буква — два байта), найдена длиннее"},
    {"line ends of CR alone, the whole file one long line",
     "1 read 5\r2 read 5\r" + std::string(MaxLineBytes, '#'), 1, 9,
     "найден конец строки CR: сохраните файл с концами строк LF или CRLF"},
    {"the column counts characters, not bytes", "# ё\n1 рид 5", 2, 3,
     "ожидалась операция read, write, evict или clear, найдено «рид»"},
    {"a long word is cut", "1 read 5 abcdefghijklmnopqrstuvwxyz0123", 1, 10,
     "ожидался конец строки, найдено «abcdefghijklmnopqrstuvwx…»"},
    {"a byte-order mark not at the start",
     "1 read 5\n\xEF\xBB\xBF"
     "1 read 5",
     2, 1, "найден невидимый символ U+FEFF (метка порядка байтов): удалите его"},
    {"an unknown protocol", "protocol mosi", 1, 10,
     "ожидалось имя протокола msi, mesi, moesi, mesif, dragon или firefly, найдено «mosi»"},
    {"a protocol line without its name", "protocol # ?", 1, 10,
     "ожидалось имя протокола msi, mesi, moesi, mesif, dragon или firefly, найден конец "
     "строки"},
    {"a protocol line written as an expect", "Protocol: msi", 1, 9,
     "строка protocol пишется без двоеточия: ожидалось protocol msi, protocol mesi, protocol "
     "moesi, protocol mesif, protocol dragon или protocol firefly"},
    {"a word after the protocol", "protocol msi mesi", 1, 14,
     "ожидался конец строки, найдено «mesi»"},
    {"a protocol line after a step", "1 read 5\n  protocol msi", 2, 3,
     "строка protocol стоит после шага или ожидания: протокол называют в начале урока, до "
     "первого шага"},
    {"a protocol line after an expect", "expect | | |\nprotocol msi", 2, 1,
     "строка protocol стоит после шага или ожидания: протокол называют в начале урока, до "
     "первого шага"},
    {"two protocol lines", "protocol msi\n# ещё раз\nprotocol msi", 3, 1,
     "протокол уже назван в строке 1: у урока одна строка protocol"},
    {"a protocol line against the command line's", "protocol moesi", 1, 10,
     "урок написан для протокола MOESI, а в командной строке --protocol=msi: уберите одно из "
     "двух",
     protocolMsi},
    {"O in a block's states under MESI", "1 read 5\nexpect block 5: O - - -", 2, 17,
     "в протоколе MESI нет состояния O (урок без строки protocol идёт по MESI): ожидалось "
     "состояние M, E, S, I или «-» для кэша процессора1"},
    {"O in a cache's lines under MESI", "expect S5 | o5 | |", 1, 13,
     "в протоколе MESI нет состояния O (урок без строки protocol идёт по MESI): ожидалась строка "
     "кэша: состояние M, E, S или I и номер блока, например S5"},
    {"O under MSI, by its protocol line", "protocol msi\nexpect block 5: S O - -", 2, 19,
     "в протоколе MSI нет состояния O: ожидалось состояние M, S, I или «-» для кэша следующего "
     "процессора (их четыре)"},
    {"E under MSI, by its protocol line", "protocol msi\n1 read 5\nexpect E5 | | |", 3, 8,
     "в протоколе MSI нет состояния E: ожидалась строка кэша: состояние M, S или I и номер "
     "блока, например S5"},
    {"E under MSI, by the command line's", "expect block 5: E - - -", 1, 17,
     "в протоколе MSI нет состояния E: ожидалось состояние M, S, I или «-» для кэша процессора1",
     protocolMsi},
    {"I under Dragon, which has none", "protocol dragon\nexpect block 5: Sc I - -", 2, 20,
     "в протоколе Dragon нет состояния I: ожидалось состояние M, Sm, E, Sc или «-» для кэша "
     "следующего процессора (их четыре)"},
    {"F in a cache's lines under MESI", "expect F5 | | |", 1, 8,
     "в протоколе MESI нет состояния F (урок без строки protocol идёт по MESI): ожидалась строка "
     "кэша: состояние M, E, S или I и номер блока, например S5"},
    {"Sc under MESIF", "protocol mesif\nexpect | Sc5 | |", 2, 10,
     "в протоколе MESIF нет состояния Sc: ожидалась строка кэша: состояние M, E, S, F или I и "
     "номер блока, например S5"},
    {"a two-letter state with no block", "protocol dragon\nexpect Sm | | |", 2, 10,
     "после буквы состояния сразу номер блока, например Sm5"},
    {"MOESI's letters listed where none fits", "protocol moesi\nexpect block 5: X - - -", 2, 17,
     "ожидалось состояние M, O, E, S, I или «-» для кэша процессора1, найдено «X»"},
};

// Gives the test below one row at a time, as ReadsLesson does for the good lessons.
class RefusesLesson : public testing::TestWithParam<BadCase> {};

// Checks the refusal and then its three parts one by one, so a failure shows whether the line, the
// column or the wording is off.
TEST_P(RefusesLesson, AtItsFirstFault) {
    const BadCase& c = GetParam();
    Lesson lesson;
    LessonError error{};
    // Must stop the test if the lesson was read after all: the error would still be as it was
    // initialised, and the comparisons below would only add noise.
    ASSERT_FALSE(ReadLesson(c.Text, lesson, error, c.Given));
    EXPECT_EQ(error.Line, c.Line);
    // Place and wording are held separately, since a reader can find the right fault and still
    // count its column in bytes.
    EXPECT_EQ(error.Column, c.Column);
    // The full text is compared, so a reworded message in the reader has to be changed in this
    // table as well.
    EXPECT_EQ(error.Message, c.Message);
}

INSTANTIATE_TEST_SUITE_P(Lessons, RefusesLesson, testing::ValuesIn(BadCases), RowName());

TEST(LessonReader, ALineOfExactlyTheLimitIsRead) {
    // «1 read 5 #» takes 10 bytes, so the line comes to exactly MaxLineBytes. Together with
    // LongLine, which is refused at the very next byte, it fixes the limit as inclusive.
    const std::string line = "1 read 5 #" + std::string(MaxLineBytes - 10, 'x');
    Lesson lesson;
    LessonError error{};
    // The two bytes of the line end come on top and must not count; if they did, the same line
    // would pass in one file and fail in another that ends its lines differently.
    EXPECT_TRUE(ReadLesson(line + "\r\n", lesson, error)) << error.Message;
}

} // namespace
