// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch_report.h"

#include "lesson_writer.h"
#include "statistics_counters.h"
#include "transfer_captions.h"

#include "cache_table.h"
#include "protocol.h"

#include <array>
#include <charconv>

namespace {

// Turns a lesson's run into a report, as labelled Russian text or as one JSON object. Both forms
// append to the base class's buffer, which goes to the output once it reaches 65536 bytes and at
// an explicit Flush. The caller makes the calls in order: Begin, then a Step or Expect for each
// item, then End, then Flush. Begin opens what End closes, and in the text form it also sets which
// counters End prints. A failed write is remembered, so the last Flush tells of an earlier failure
// too.
constexpr std::size_t FlushBytes = 1 << 16;

void AppendField(std::string& text, std::string_view label, std::uint64_t number) {
    text += label;
    AppendNumber(text, number);
}

// "чтений 3, записей 1, ...": the counters the protocol can count.
template <typename Statistics, std::size_t N>
void AppendWords(std::string& text, const Counter<Statistics> (&counters)[N],
                 const Statistics& statistics, bool cacheToCache, bool updates) {
    // Stays empty until a counter has been written, so skipping the first ones leaves no stray
    // comma at the start.
    std::string_view between;
    for (const Counter<Statistics>& counter : counters) {
        // A counter that belongs to a feature the protocol lacks is left out, rather than shown as
        // 0.
        if ((counter.CacheToCache && !cacheToCache) || (counter.Updates && !updates)) {
            continue;
        }
        text += between;
        text += counter.Words;
        text += ' ';
        AppendNumber(text, statistics.*counter.Of);
        between = ", ";
    }
}

// "\"reads\": 3, \"writes\": 1, ..."
template <typename Statistics, std::size_t N>
void AppendKeys(std::string& text, const Counter<Statistics> (&counters)[N],
                const Statistics& statistics) {
    // Unlike AppendWords, nothing is skipped here: the JSON has the same keys under every
    // protocol.
    for (std::size_t i = 0; i < N; ++i) {
        text += i == 0 ? "\"" : ", \"";
        text += counters[i].Key;
        text += "\": ";
        AppendNumber(text, statistics.*counters[i].Of);
    }
}

std::string_view DirectionWord(TransferKind kind) {
    switch (kind) {
    case TransferKind::WriteBack:
        return "write-back";
    case TransferKind::CacheToCache:
        return "cache-to-cache";
    case TransferKind::Update:
        return "update";
    // Every kind not named above is reported as a read.
    default:
        return "read";
    }
}

// An expect's kind as the JSON report names it.
std::string_view KindWord(ItemKind kind) {
    switch (kind) {
    case ItemKind::ExpectBlock:
        return "block";
    case ItemKind::ExpectWriteBack:
        return "writeback";
    case ItemKind::ExpectBus:
        return "bus";
    default:
        return "caches";
    }
}

// The text for people: a paragraph a step, its lines labelled.
class TextReport : public BatchReport {
  public:
    using BatchReport::BatchReport;

    // MESI's runs say nothing of it: the program's protocol unless named.
    void Begin(std::string_view, std::uint8_t protocol) override {
        // Kept for End, which is not told the protocol.
        cacheToCache = SendsCacheToCache(TableOf(protocol));
        updates = UpdatesCopies(TableOf(protocol));
        if (ValidProtocol(protocol) != protocolMesi) {
            text += "протокол: ";
            text += ProtocolName(protocol);
            text += '\n';
        }
    }

    void Step(std::uint64_t ordinal, const LessonItem& item, const StepResult& outcome,
              const CachesExpect& caches) override {
        AppendStepHeading(ordinal, item);
        for (std::uint8_t i = 0; i < outcome.SentenceCount; ++i) {
            text += "  история: ";
            text += View(outcome.Sentences[i]);
            text += '\n';
        }
        for (std::uint8_t i = 0; i < outcome.TransferCount; ++i) {
            // All transfers of a step share one line, its label written with the first; a step
            // without transfers gets no such line.
            text += i == 0 ? "  шина: " : ", ";
            text += captions.Of(outcome.Transfers[i]);
        }
        if (outcome.TransferCount != 0) {
            text += '\n';
        }
        text += "  кэши: ";
        AppendCaches(text, caches);
        text += '\n';
        Written();
    }

    void Expect(std::string_view lesson, const LessonItem& item, std::uint64_t, bool held,
                std::string_view expected, std::string_view found) override {
        // An expect that held leaves no trace here but the count in End's tally; the JSON form
        // lists both outcomes.
        if (!held) {
            AppendExpectFailed(lesson, item, expected, found);
        }
    }

    void End(const LessonStatistics& statistics, const ExpectTally& tally) override {
        text += "статистика:\n";
        for (std::uint8_t p = 0; p < ProcessorCount; ++p) {
            // Processors are indexed from 0 and shown from 1.
            AppendField(text, "  процессор", p + 1U);
            text += ": ";
            AppendWords(text, ProcessorCounters, statistics.Processors[p], cacheToCache, updates);
            text += '\n';
        }
        text += "  шина: ";
        AppendWords(text, BusCounters, statistics.Bus, cacheToCache, updates);
        text += '\n';
        AppendTally(tally);
    }

  private:
    const TransferCaptions captions;
    bool cacheToCache = false; // the protocol counts transfers from cache to cache
    bool updates = false;      // and updates of the other copies
};

// JSON for scripts: one object, its items one a line.
class JsonReport : public BatchReport {
  public:
    // Only a view of `after` is kept, so its characters must live until End has written them.
    JsonReport(std::FILE* out, std::string_view after) : BatchReport(out), after(after) {}

    void Begin(std::string_view lesson, std::uint8_t protocol) override {
        text += "{\"lesson\": ";
        Quote(lesson);
        text += ", \"protocol\": ";
        Quote(ProtocolKey(protocol));
        // The array stays open for the items. Without any, End's bracket closes it as an empty
        // array, which is still valid JSON.
        text += ",\n\"items\": [";
    }

    void Step(std::uint64_t ordinal, const LessonItem& item, const StepResult& outcome,
              const CachesExpect& caches) override {
        NextItem();
        Field("{\"step\": ", ordinal);
        Field(", \"line\": ", item.Line);
        Field(", \"processor\": ", item.Step.Processor);
        text += ", \"operation\": ";
        Quote(OperationWord(item.Step.Operation));
        // A clear is reported without a block and its states, so a script must look at "operation"
        // before it reads "block", "before" or "after".
        if (item.Step.Operation != opClear) {
            Field(", \"block\": ", item.Step.Block);
            States(", \"before\": [", outcome.Before);
            States(", \"after\": [", outcome.After);
        }
        text += ", \"history\": [";
        for (std::uint8_t i = 0; i < outcome.SentenceCount; ++i) {
            text += i == 0 ? "" : ", ";
            Quote(View(outcome.Sentences[i]));
        }
        text += "], \"transfers\": [";
        for (std::uint8_t i = 0; i < outcome.TransferCount; ++i) {
            const Transfer& shown = outcome.Transfers[i];
            const TransferKind kind = KindOf(shown);
            const bool writeBack = kind == TransferKind::WriteBack;
            text += i == 0 ? "{\"direction\": " : ", {\"direction\": ";
            Quote(DirectionWord(kind));
            // The cache that reads or writes back; a transfer between caches names its sender too.
            Field(", \"cache\": ", writeBack ? shown.WriteFromCache : shown.ReadIntoCache);
            // When cache 1 sends to cache 2, "cache" is 2 and "from" is 1.
            if (kind == TransferKind::CacheToCache) {
                Field(", \"from\": ", shown.WriteFromCache);
            }
            Field(", \"block\": ", shown.TransferBlock);
            text += ", \"caption\": ";
            Quote(captions.Of(shown));
            text += '}';
        }
        text += "], \"caches\": [";
        // A list for each cache, told apart by position alone; an empty cache still gets its "[]",
        // or the later ones would shift. A line is its state letter and block run together: letter
        // M and block 5 give "M5".
        for (std::uint8_t p = 0; p < ProcessorCount; ++p) {
            const CacheExpect& cache = caches.Caches[p];
            text += p == 0 ? "[" : ", [";
            // Count says how many entries of Lines are in use.
            for (std::uint8_t i = 0; i < cache.Count; ++i) {
                text += i == 0 ? "\"" : ", \"";
                text += StateLetter(cache.Lines[i].State);
                AppendNumber(text, cache.Lines[i].Block);
                text += '"';
            }
            text += ']';
        }
        text += "]}";
        Written();
    }

    void Expect(std::string_view, const LessonItem& item, std::uint64_t step, bool held,
                std::string_view expected, std::string_view found) override {
        NextItem();
        Field("{\"expect\": ", item.Line);
        Field(", \"afterStep\": ", step);
        text += ", \"kind\": ";
        Quote(KindWord(item.Kind));
        text += ", \"expected\": ";
        Quote(expected);
        text += ", \"found\": ";
        Quote(found);
        // These keys come on top of "expected" and "found", which stay, so a script that reads
        // those two works on both kinds of run.
        if (answers) {
            // The same in the teacher's terms, for a script that reports to one.
            text += ", \"answered\": ";
            Quote(expected);
            text += ", \"right\": ";
            Quote(found);
        }
        text += held ? ", \"held\": true}" : ", \"held\": false}";
        Written();
    }

    void End(const LessonStatistics& statistics, const ExpectTally& tally) override {
        // Closes the array that Begin opened.
        text += "\n],\n\"statistics\": {\"processors\": [";
        for (std::uint8_t p = 0; p < ProcessorCount; ++p) {
            Field(p == 0 ? "\n  {\"processor\": " : ",\n  {\"processor\": ", p + 1U);
            text += ", ";
            AppendKeys(text, ProcessorCounters, statistics.Processors[p]);
            text += '}';
        }
        text += "],\n  \"bus\": {";
        AppendKeys(text, BusCounters, statistics.Bus);
        // The two braces close "bus" and then "statistics".
        Field("}},\n\"expects\": {\"held\": ", tally.Held);
        Field(", \"total\": ", tally.Total);
        Field("},\n\"steps\": {\"right\": ", tally.StepsRight);
        Field(", \"checked\": ", tally.StepsChecked);
        // Closes "steps" and then the whole object, so `after` lands outside it.
        text += "}}";
        text += after;
        Written();
    }

  private:
    // Steps and expects share the one count, since they stand in the same array: the first item
    // gets a bare line end, each later one a comma before it.
    void NextItem() { text += items++ == 0 ? "\n" : ",\n"; }

    void Field(std::string_view name, std::uint64_t number) { AppendField(text, name, number); }

    // The block's state letter in each cache, "-" for no line of it.
    void States(std::string_view opening, const std::array<std::uint8_t, ProcessorCount>& states) {
        text += opening;
        for (std::uint8_t p = 0; p < ProcessorCount; ++p) {
            text += p == 0 ? "\"" : ", \"";
            text += states[p] == csEmpty ? std::string_view("-") : StateLetter(states[p]);
            text += '"';
        }
        text += ']';
    }

    // A JSON string: the lesson's texts are UTF-8 already; only quotes,
    // backslashes and control characters need escaping.
    void Quote(std::string_view value) {
        constexpr char Hex[] = "0123456789abcdef";
        text += '"';
        for (const char c : value) {
            // Bytes of UTF-8 letters are 0x80 and up, which a signed char would hold as negative
            // numbers; without the cast they would pass the test below 0x20 and be escaped.
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                text += '\\';
                text += c;
            } else if (byte < 0x20) {
                text += "\\u00";
                text += Hex[byte >> 4];
                text += Hex[byte & 0xF];
            } else {
                text += c;
            }
        }
        text += '"';
    }

    std::uint64_t items = 0;
    const TransferCaptions captions;
    std::string_view after;
};

} // namespace

BatchReport::BatchReport(std::FILE* out) : out(out) {
    // The 4096 bytes above the threshold leave room for the item that crosses it, so that the
    // buffer seldom has to grow.
    text.reserve(FlushBytes + 4096);
}

// Nothing is written here and the output is not closed: text still in the buffer is lost unless
// Flush was called before.
BatchReport::~BatchReport() = default;

void BatchReport::AppendStepHeading(std::uint64_t ordinal, const LessonItem& item) {
    text += "шаг ";
    AppendNumber(text, ordinal);
    text += ", строка ";
    AppendNumber(text, item.Line);
    text += ": ";
    text += FormatLessonStep(item.Step);
    text += '\n';
}

void BatchReport::AppendExpectFailed(std::string_view lesson, const LessonItem& item,
                                     std::string_view expected, std::string_view found) {
    text += lesson;
    text += ':';
    AppendNumber(text, item.Line);
    text += answers ? ": студент ответил " : ": ожидалось ";
    text += expected;
    text += answers ? ", верно " : ", получено ";
    text += found;
    text += '\n';
    Written();
}

void BatchReport::AppendTally(const ExpectTally& tally) {
    // A count with a total of 0 is left out, so a lesson without expects does not end in "0 из 0".
    if (tally.Total != 0) {
        AppendField(text, "совпало ожиданий: ", tally.Held);
        AppendField(text, " из ", tally.Total);
        text += '\n';
    }
    if (tally.StepsChecked != 0) {
        AppendField(text, "верных шагов: ", tally.StepsRight);
        AppendField(text, " из ", tally.StepsChecked);
        text += '\n';
    }
    Written();
}

void AppendNumber(std::string& text, std::uint64_t number) {
    // The largest 64-bit number, 18446744073709551615, has 20 digits, so to_chars cannot run out
    // of room and its error needs no test.
    char digits[20];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    text.append(digits, result.ptr);
}

// Called after a whole item has been appended, so a write made here does not cut one in two. The
// result of Flush can be dropped, as `failed` keeps it.
void BatchReport::Written() {
    if (text.size() >= FlushBytes) {
        Flush();
    }
}

bool BatchReport::Flush() {
    // After one failure nothing more is written, so the output does not go on with a gap in it.
    if (!text.empty() && !failed) {
        failed = std::fwrite(text.data(), 1, text.size(), out) != text.size();
    }
    // Cleared even after a failure, or a long run on a broken output would pile up its whole
    // report in memory.
    text.clear();
    // fflush stands first so that it runs on each call; `|| failed` keeps an earlier failure from
    // being forgotten when this one succeeds.
    failed = std::fflush(out) != 0 || failed;
    return !failed;
}

std::unique_ptr<BatchReport> MakeBatchReport(BatchFormat format, std::FILE* out,
                                             std::string_view after) {
    // `after` matters to JSON alone; the text form drops it.
    if (format == BatchFormat::Json) {
        return std::make_unique<JsonReport>(out, after);
    }
    return std::make_unique<TextReport>(out);
}
