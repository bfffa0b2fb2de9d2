// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "variant_template.h"

#include "file_name.h"
#include "lesson.h"
#include "lesson_file.h"
#include "lesson_writer.h"
#include "protocol_words.h"
#include "rule_names.h"
#include "utf8.h"
#include "variant_seed.h"

#include "protocol.h"
#include "protocol_rules.h"

#include <algorithm>
#include <charconv>

namespace {

// Turns the text of a lesson template into a checked VariantTemplate, or into one message that
// points at the first fault. ReadTemplate checks the bytes of a line, passes it to
// TemplateReader::Line, and calls Finish once the text is used up. Line handles what a single line
// can show, while Finish fills in defaults and compares lines with each other, so it must run
// last. The reader writes straight into the caller's template and message, and a false result
// anywhere ends the reading. IsTemplateText uses the same splitting into lines and words to
// recognise a template without checking it.
constexpr std::string_view Blanks = " \t";

struct Word {
    std::string_view Text;
    std::size_t Column; // 1-based, in characters
};

// Characters, not bytes, as an editor counts them.
std::size_t ColumnOf(std::string_view line, std::size_t offset) {
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < line.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx and add nothing. In "да x" the x is at
        // byte 5, but д and а count once each and the space once, so its column is 4.
        column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return column;
}

// The words are views into `line`, so they may not outlive its text, and Line relies on that when
// it computes offsets from their pointers.
std::vector<Word> WordsOf(std::string_view line) {
    std::vector<Word> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(Blanks, at)) != std::string_view::npos) {
        // At the last word find_first_of returns npos, which min turns into the end of the line.
        const std::size_t end = std::min(line.find_first_of(Blanks, at), line.size());
        words.push_back({line.substr(at, end - at), ColumnOf(line, at)});
        at = end;
    }
    return words;
}

// Changes ASCII letters alone. The bytes of a multi-byte character pass through untouched, so the
// text stays valid UTF-8 for the messages.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lower;
}

// The line without its comment and its CR.
std::string_view Meaningful(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    // Without a '#' find gives npos and the whole line remains. A '#' inside a title starts a
    // comment too: "template A#1" has the title "A".
    return line.substr(0, line.find('#'));
}

// The number must fill the whole text: "12x" stops early and fails, as do an empty text, a sign
// and a value too large for unsigned. `number` may already be overwritten when the range check
// fails, so it counts only after true.
bool ReadNumber(std::string_view text, unsigned least, unsigned most, unsigned& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number >= least &&
           number <= most;
}

// Serves one reading: Line for the lines in file order, then Finish once. It keeps references to
// the caller's template and message, which must outlive it.
class TemplateReader {
  public:
    TemplateReader(std::string_view name, VariantTemplate& read, std::string& message)
        : name(name), read(read), message(message) {}

    bool Line(std::string_view line, std::uint32_t number);
    bool Finish(std::uint32_t lines);

  private:
    // Returns false in every case, so a check can report and leave with a single return statement.
    bool Fail(std::uint32_t line, std::size_t column, const std::string& what) {
        message = name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
        return false;
    }
    // An empty `found` stands for the end of the line, which is how callers report a missing word.
    bool Found(std::uint32_t line, std::size_t column, const std::string& expected,
               std::string_view found) {
        return Fail(line, column,
                    expected + ", " +
                        (found.empty() ? std::string("найден конец строки")
                                       : "найдено «" + std::string(found) + "»"));
    }
    bool Numbers(const std::vector<Word>& words, std::uint32_t line, unsigned most,
                 std::string_view one, std::string_view many, std::vector<std::uint8_t>& into);
    bool Bound(const std::vector<Word>& words, std::uint32_t line, CountBound& into);
    bool Once(std::uint32_t& seen, std::uint32_t line, std::string_view word);

    std::string name;
    VariantTemplate& read;
    std::string& message;
    // Where each keyword was first seen. Lines count from 1, so 0 means not yet, and the number is
    // quoted when the keyword comes again.
    std::uint32_t templateLine = 0;
    std::uint32_t protocolLine = 0;
    std::uint32_t processorsLine = 0;
    std::uint32_t blocksLine = 0;
    std::uint32_t operationsLine = 0;
    std::size_t lineEnd = 1; // the column past the last word, for a missing one
};

// Tests and marks in one call: the first call stores the line, and a later one fails with the
// stored number. Callers therefore run it before reading the rest of the line.
bool TemplateReader::Once(std::uint32_t& seen, std::uint32_t line, std::string_view word) {
    if (seen != 0) {
        return Fail(line, 1,
                    "строка " + std::string(word) + " уже есть в строке " + std::to_string(seen) +
                        ": в шаблоне она одна");
    }
    seen = line;
    return true;
}

// Reads the words after the keyword as distinct numbers from 1 to `most`. Order in the file
// doesn't matter, since "3 1" ends as {1, 3}.
bool TemplateReader::Numbers(const std::vector<Word>& words, std::uint32_t line, unsigned most,
                             std::string_view one, std::string_view many,
                             std::vector<std::uint8_t>& into) {
    into.clear();
    if (words.size() < 2) {
        return Found(line, lineEnd,
                     "ожидались номера " + std::string(many) + " от 1 до " + std::to_string(most) +
                         " через пробел",
                     {});
    }
    for (std::size_t i = 1; i < words.size(); ++i) {
        unsigned number = 0;
        if (!ReadNumber(words[i].Text, 1, most, number)) {
            return Found(line, words[i].Column,
                         "ожидался номер " + std::string(one) + " от 1 до " + std::to_string(most),
                         words[i].Text);
        }
        // Refused rather than dropped, so the list has each number once and its size can be used
        // as a count, as Finish does for processors.
        if (std::find(into.begin(), into.end(), number) != into.end()) {
            return Fail(line, words[i].Column,
                        "номер " + std::to_string(number) + " назван дважды");
        }
        into.push_back(static_cast<std::uint8_t>(number));
    }
    std::sort(into.begin(), into.end());
    return true;
}

bool TemplateReader::Bound(const std::vector<Word>& words, std::uint32_t line, CountBound& into) {
    const std::string expected = "ожидалось число или границы, например 1..3";
    // The bound's own Line is its mark for having been seen. Once is reached here just when it is
    // set, so this call fails and words the message.
    if (into.Line != 0) {
        return Once(into.Line, line, words[0].Text);
    }
    if (words.size() != 2) {
        return words.size() < 2
                   ? Found(line, lineEnd, expected, {})
                   : Found(line, words[2].Column, "ожидался конец строки", words[2].Text);
    }
    const std::string_view text = words[1].Text;
    const std::size_t dots = text.find("..");
    unsigned least = 0;
    unsigned most = 0;
    // Without ".." the whole word is one number; with it both halves must be numbers. "1..3"
    // splits at offset 1 into "1" and "3", while "..3" fails on its empty half. The limit of 255
    // keeps both casts to a byte exact.
    if (dots == std::string_view::npos ? !ReadNumber(text, 0, 255, least)
                                       : !ReadNumber(text.substr(0, dots), 0, 255, least) ||
                                             !ReadNumber(text.substr(dots + 2), 0, 255, most)) {
        return Found(line, words[1].Column, expected, text);
    }
    // A single number is an exact count: "2" becomes 2..2.
    most = dots == std::string_view::npos ? least : most;
    if (most < least) {
        return Fail(line, words[1].Column,
                    "нижняя граница " + std::to_string(least) + " больше верхней " +
                        std::to_string(most));
    }
    // Line is stored together with the values, so a nonzero Line means that both bounds were read
    // and are in order.
    into = {static_cast<std::uint8_t>(least), static_cast<std::uint8_t>(most), line};
    return true;
}

// Handles one line by its first word, compared in lower case. Blank and comment lines succeed
// without effect, even ahead of the template line.
bool TemplateReader::Line(std::string_view raw, std::uint32_t number) {
    const std::string_view line = Meaningful(raw);
    const std::vector<Word> words = WordsOf(line);
    if (words.empty()) {
        return true;
    }
    // ColumnOf over the whole word gives its length plus 1, hence the -1. For "steps 6" the last
    // word is at column 7 and one character long, so lineEnd is 8.
    lineEnd = words.back().Column + ColumnOf(words.back().Text, words.back().Text.size()) - 1;
    const std::string keyword = Lower(words[0].Text);
    // Until the template line has been read no other keyword is accepted, so the later branches
    // can count on templateLine being set.
    if (templateLine == 0) {
        if (keyword != "template") {
            return Found(number, words[0].Column, "ожидалась строка template и название шаблона",
                         words[0].Text);
        }
        templateLine = number;
        // The pointer difference is the keyword's offset in the line, which is not 0 when the line
        // is indented. The search starts just past the keyword.
        const std::size_t start = line.find_first_not_of(
            Blanks, words[0].Text.size() + (words[0].Text.data() - line.data()));
        if (start == std::string_view::npos) {
            return Found(number, lineEnd + 1, "ожидалось название шаблона", {});
        }
        // The title is taken from the line and not from the words, so the spacing inside it is
        // kept and blanks at its end are cut. `start` is at a character that is not blank, so the
        // title can't become empty.
        std::string_view title = line.substr(start);
        title.remove_suffix(title.size() - (title.find_last_not_of(Blanks) + 1));
        read.Title = title;
        return true;
    }
    if (keyword == "template") {
        return Once(templateLine, number, "template");
    }
    if (keyword == "protocol") {
        if (!Once(protocolLine, number, keyword)) {
            return false;
        }
        // A wrong number of words gives 0 just as an unknown name does, so the one branch below
        // tells the three faults apart by the word count.
        const std::uint8_t protocol =
            words.size() == 2 ? FindProtocol(Lower(words[1].Text)) : std::uint8_t{0};
        if (protocol == 0) {
            return words.size() > 2
                       ? Found(number, words[2].Column, "ожидался конец строки", words[2].Text)
                       : Found(number, words.size() < 2 ? lineEnd + 1 : words[1].Column,
                               "ожидалось имя протокола " + ProtocolKeyWords(" или "),
                               words.size() < 2 ? std::string_view() : words[1].Text);
        }
        read.Protocol = protocol;
        read.ProtocolLine = number;
        return true;
    }
    if (keyword == "steps") {
        unsigned steps = 0;
        // StepsLine lives in the template itself and is also the mark for a repeated line; Finish
        // reads it to see whether the line was there.
        if (!Once(read.StepsLine, number, keyword)) {
            return false;
        }
        if (words.size() != 2 || !ReadNumber(words[1].Text, 1, MaxVariantSteps, steps)) {
            return Found(number, words.size() < 2 ? lineEnd + 1 : words[1].Column,
                         "ожидалось число шагов от 1 до " + std::to_string(MaxVariantSteps),
                         words.size() < 2 ? std::string_view() : words[1].Text);
        }
        read.Steps = static_cast<std::uint8_t>(steps);
        return true;
    }
    if (keyword == "processors") {
        // The && matters: a repeated line fails in Once before Numbers could clear the list read
        // earlier.
        return Once(processorsLine, number, keyword) &&
               Numbers(words, number, ProcessorCount, "процессора", "процессоров", read.Processors);
    }
    if (keyword == "blocks") {
        return Once(blocksLine, number, keyword) &&
               Numbers(words, number, BlockCount, "блока", "блоков", read.Blocks);
    }
    if (keyword == "operations") {
        if (!Once(operationsLine, number, keyword)) {
            return false;
        }
        read.Operations.clear();
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string word = Lower(words[i].Text);
            std::uint8_t operation = 0;
            // Tries the operation codes from opRead to opClear against their words. `operation`
            // stays 0 when none matches.
            for (std::uint8_t op = opRead; op <= opClear; ++op) {
                operation = word == OperationWord(op) ? op : operation;
            }
            if (operation == 0) {
                return Found(number, words[i].Column,
                             "ожидалась операция read, write, evict или clear", words[i].Text);
            }
            // A repeated operation is dropped without a message, unlike a repeated processor or
            // block number. The list keeps the order of the file.
            if (std::find(read.Operations.begin(), read.Operations.end(), operation) ==
                read.Operations.end()) {
                read.Operations.push_back(operation);
            }
        }
        if (read.Operations.empty()) {
            return Found(number, lineEnd + 1, "ожидалась операция read, write, evict или clear",
                         {});
        }
        return true;
    }
    if (keyword == "include") {
        if (words.size() != 2) {
            return words.size() < 2
                       ? Found(number, lineEnd + 1,
                               "ожидалось имя правила, например read-miss-modified-copy", {})
                       : Found(number, words[2].Column, "ожидался конец строки", words[2].Text);
        }
        const std::uint8_t rule = FindRuleNamed(Lower(words[1].Text));
        if (rule == 0) {
            return Found(number, words[1].Column,
                         "ожидалось имя правила, например read-miss-modified-copy "
                         "(docs/lessons.md перечисляет все)",
                         words[1].Text);
        }
        // This keyword may come on many lines, so nothing marks it as seen. A rule named twice is
        // stored twice, and Finish counts it once.
        read.Rules.push_back({rule, number});
        return true;
    }
    if (keyword == "writebacks") {
        return Bound(words, number, read.WriteBacks);
    }
    if (keyword == "invalidations") {
        return Bound(words, number, read.Invalidations);
    }
    if (keyword == "cache-to-cache") {
        return Bound(words, number, read.CacheToCache);
    }
    return Found(number, words[0].Column,
                 "ожидалась строка protocol, steps, processors, blocks, operations, include, "
                 "writebacks, invalidations или cache-to-cache",
                 words[0].Text);
}

bool TemplateReader::Finish(std::uint32_t lines) {
    if (templateLine == 0) {
        return Fail(lines == 0 ? 1 : lines, 1,
                    "ожидалась строка template и название шаблона, найден конец файла");
    }
    if (read.StepsLine == 0) {
        return Fail(templateLine, 1, "в шаблоне нет строки steps: сколько шагов в варианте");
    }
    // Defaults come before the checks below, which need a protocol and lists that aren't empty.
    // ProtocolLine stays 0 when MESI is assumed.
    read.Protocol = read.Protocol != 0 ? read.Protocol : protocolMesi;
    if (read.Processors.empty()) {
        read.Processors = {1, 2, 3, 4};
    }
    if (read.Blocks.empty()) {
        read.Blocks = {1, 2, 3, 4};
    }
    // Clear is not among the defaults, so a template that wants it has to name it in an operations
    // line.
    if (read.Operations.empty()) {
        read.Operations = {opRead, opWrite, opEvict};
    }
    const std::string protocol(ProtocolName(read.Protocol));
    for (const TemplateRule& rule : read.Rules) {
        const std::string ruleName(RuleName(rule.Rule));
        if (!ProtocolHasRule(read.Protocol, rule.Rule)) {
            // Column 9 is where the rule's name starts after "include " in a line without
            // indentation; TemplateRule keeps the line but no column.
            return Fail(rule.Line, 9,
                        "в протоколе " + protocol + " нет правила «" + ruleName + "»");
        }
        const std::uint8_t op = RuleOperation(rule.Rule);
        if (std::find(read.Operations.begin(), read.Operations.end(), op) ==
            read.Operations.end()) {
            return Fail(rule.Line, 9,
                        "правило «" + ruleName + "» — это операция " +
                            std::string(OperationWord(op)) + ", а строка operations в строке " +
                            std::to_string(operationsLine) + " её не называет");
        }
    }
    // A step follows one rule, so there can't be more different rules than steps. With steps 2 and
    // the rules A, B, A, C the fault is put on the line of C, the third different one.
    std::vector<std::uint8_t> distinct;
    for (const TemplateRule& rule : read.Rules) {
        if (std::find(distinct.begin(), distinct.end(), rule.Rule) == distinct.end()) {
            distinct.push_back(rule.Rule);
        }
        if (distinct.size() > read.Steps) {
            return Fail(rule.Line, 1,
                        "правил уже больше, чем шагов (" + std::to_string(read.Steps) +
                            " в строке " + std::to_string(read.StepsLine) +
                            "): каждый шаг следует одному правилу");
        }
    }
    // What one step can add at most: a clear writes back a line each, a
    // write invalidates every other copy.
    const bool clears =
        std::find(read.Operations.begin(), read.Operations.end(), opClear) != read.Operations.end();
    const unsigned steps = read.Steps;
    // The list has at least one processor here, by Numbers or by the default, so the subtraction
    // can't wrap below zero. One processor gives 0, and no copies to invalidate.
    const unsigned others = static_cast<unsigned>(read.Processors.size()) - 1;
    // Each row pairs a bound with the most that all steps together could reach. Six steps over
    // four processors invalidate at most 6 * 3 = 18 copies. These are ceilings, so passing them
    // doesn't promise that a variant exists.
    const struct {
        const CountBound& Bound;
        unsigned Most;
        std::string_view What;
    } limits[] = {
        {read.WriteBacks, steps * (clears ? std::min<unsigned>(read.Blocks.size(), LineCount) : 1),
         "записей в ОП"},
        {read.Invalidations, steps * others, "аннулированных копий"},
        {read.CacheToCache, SendsCacheToCache(TableOf(read.Protocol)) ? steps : 0,
         "передач из кэша в кэш"},
    };
    for (const auto& limit : limits) {
        // Just the lower bound can contradict the ceiling. With a ceiling of 18, "19" fails while
        // "18..200" passes, since an upper bound that is never reached does no harm.
        if (limit.Bound.Line != 0 && limit.Bound.Least > limit.Most) {
            return Fail(limit.Bound.Line, 1,
                        "в варианте из " + std::to_string(steps) + " шагов по протоколу " +
                            protocol + " " + std::string(limit.What) + " не больше " +
                            std::to_string(limit.Most) + ", а шаблон требует не меньше " +
                            std::to_string(limit.Bound.Least));
        }
    }
    return true;
}

} // namespace

bool IsTemplateText(std::string_view text) {
    // The byte order mark would otherwise stick to the first word, which would then not equal
    // "template".
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::vector<Word> words = WordsOf(Meaningful(text.substr(0, end)));
        if (!words.empty()) {
            // The first line with a word decides, whatever follows it.
            return Lower(words[0].Text) == "template";
        }
        // The last line may lack its newline; then end + 1 would pass the end of the text, and min
        // stops it there.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return false;
}

bool ReadTemplate(std::string_view text, std::string_view name, VariantTemplate& read,
                  std::string& message) {
    // Clears what an earlier reading left. After a failure `read` holds whatever was filled in
    // before the fault, so it is meant for use after true alone.
    read = VariantTemplate{};
    read.Name = name;
    // Taken before the byte order mark is cut and over comments and line ends too, so any change
    // of the bytes, even one that leaves the meaning alone, normally changes the fingerprint.
    read.Fingerprint = Fnv1a64(text);
    TemplateReader reader(name, read, message);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    std::uint32_t number = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        ++number;
        // The line is checked before it is split, comments included, so the words and columns that
        // Line works with come from whole characters.
        for (std::size_t i = 0; i < line.size();) {
            const std::size_t length = Utf8SequenceLength(line.substr(i));
            const unsigned char byte = static_cast<unsigned char>(line[i]);
            // Control bytes are refused except a tab and a CR that ends the line, the one
            // Meaningful removes. The test for length 0 also keeps the loop moving, since i grows
            // by length.
            if (length == 0 || (byte < 0x20 && byte != '\t' && !(byte == '\r' && i + 1 == end))) {
                message = std::string(name) + ":" + std::to_string(number) + ":" +
                          std::to_string(ColumnOf(line, i)) + ": " +
                          (length == 0 ? "ожидался текст в кодировке UTF-8" : "ожидался текст") +
                          ", найден байт 0x" + "0123456789ABCDEF"[byte >> 4] +
                          "0123456789ABCDEF"[byte & 15] + ": сохраните шаблон в кодировке UTF-8";
                return false;
            }
            i += length;
        }
        if (!reader.Line(line, number)) {
            return false;
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    // `number` is now the count of lines. A newline at the very end adds none: "a\nb\n" has 2.
    return reader.Finish(number);
}

bool ReadTemplateBytes(std::string_view path, std::string& bytes, std::string& message) {
    return ReadSmallFile(path, MaxTemplateBytes, "шаблон длиннее допустимых 64 КиБ", bytes,
                         message);
}
