// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "moodle_bank.h"

#include "batch_run.h"
#include "cloze.h"
#include "step_effect.h"
#include "step_words.h"
#include "system_errors.h"
#include "variant_run.h"

#include "protocol.h"
#include "rule_reasons.h"

#include <cerrno>
#include <set>
#include <span>

namespace {

// A category path takes '/' as the step to a subcategory; "//" stands for one.
std::string CategoryName(std::string_view title) {
    std::string name;
    for (const char c : title) {
        // Each slash is doubled as it is copied, so "MSI/MESI" becomes "MSI//MESI" and stays one
        // category instead of a category with a subcategory.
        name.push_back(c);
        if (c == '/') {
            name.push_back('/');
        }
    }
    return name;
}

std::string StateWord(std::uint8_t state) {
    return state == csEmpty ? "нет строки" : std::string(StateLetter(state));
}

// The protocol's states and «нет строки», the right one marked.
std::string StateField(std::uint8_t protocol, std::uint8_t right, std::string_view feedback) {
    std::vector<ClozeChoice> choices;
    const std::span<const std::uint8_t> states = TableOf(protocol).States;
    for (const std::uint8_t state : states) {
        // Only the right choice carries the feedback. One choice is marked right as long as
        // `right` is a state of this protocol's table or csEmpty; the caller has to keep to that.
        choices.push_back({StateWord(state), state == right,
                           state == right ? std::string(feedback) : std::string()});
    }
    choices.push_back({StateWord(csEmpty), right == csEmpty,
                       right == csEmpty ? std::string(feedback) : std::string()});
    return ClozeMultichoice(choices);
}

std::string Row(std::string_view label, const std::string& field) {
    // The label is plain text and is escaped here. The field is already Cloze markup and goes in
    // untouched, so it must come from one of the Cloze builders.
    return "<tr><td>" + HtmlEscape(label) + "</td><td>" + field + "</td></tr>";
}

// The text is escaped for XML as a whole, on top of any HTML escaping done inside it. The name and
// attributes are written as given, so attributes must begin with their own space, and the closing
// tag repeats the name alone.
std::string Element(std::string_view name, std::string_view text,
                    std::string_view attributes = {}) {
    // Appended piece by piece: GCC 12 at -O3 takes a chain of + for an overlapping copy.
    std::string element = "<";
    element += name;
    element += attributes;
    element += "><text>";
    element += XmlEscape(text);
    element += "</text></";
    element += name;
    element += '>';
    return element;
}

} // namespace

// One pass over the steps fills two texts side by side: the question with its answer fields, and
// the general feedback with the reasons. Both stay HTML until Element escapes them for XML at the
// end.
std::string MoodleQuestion(const VariantTemplate& from, const Variant& variant) {
    const std::uint8_t protocol = from.Protocol;
    std::string text = "<p>Протокол " + std::string(ProtocolName(protocol)) +
                       ". В начале все кэши пусты. После каждого шага выберите, что окажется в "
                       "кэше каждого процессора, записан ли блок из кэша в ОП и сколько передач "
                       "было по шине.</p>";
    std::string feedback;
    std::size_t number = 0;
    for (const VariantStep& step : variant.Steps) {
        // The number grows before the branch on clear, so a step that is only shown takes a number
        // too and the headings follow the variant's own order.
        const std::string heading = "Шаг " + std::to_string(++number) + ". ";
        const std::string words = StepWords(step.Step);
        const std::string reason(View(RuleReason(step.Rule, step.Step.Processor, step.Owner)));
        // A clear names no block, so there is no block state to ask for. The step is shown, and
        // `continue` leaves it without a table and without a feedback entry.
        if (step.Step.Operation == opClear) {
            text += "<p><b>" + HtmlEscape(heading) + "</b>" + HtmlEscape(words) +
                    " (этот шаг только показывается).</p>";
            continue;
        }
        text += "<p><b>" + HtmlEscape(heading) + "</b>" + HtmlEscape(words) + ".</p><table>";
        for (std::uint8_t p = 1; p <= ProcessorCount; ++p) {
            // The rule is the step's own processor's: its feedback goes with its right answer.
            text += Row("Процессор" + std::to_string(p),
                        StateField(protocol, step.Outcome.After[p - 1],
                                   p == step.Step.Processor ? reason : std::string()));
        }
        const bool wrote = WroteBack(step.Outcome);
        // The two choices are marked from `wrote` and its negation, so exactly one of them is
        // right.
        text +=
            Row("Запись из кэша в ОП", ClozeMultichoice({{"нет", !wrote, {}}, {"да", wrote, {}}}));
        text += Row("Передач по шине", ClozeNumerical(BusOf(step.Outcome).Count));
        text += "</table>";
        feedback += "<p>" + HtmlEscape(heading + words + ": " + reason) + ".</p>";
    }
    // The name carries the variant's seed, not its place in the bank. If seed 3 repeats an earlier
    // variant, the names go 1, 2, 4.
    return "  <question type=\"cloze\">\n    " +
           Element("name", from.Title + ", вариант " + std::to_string(variant.Seed)) + "\n    " +
           Element("questiontext", text, " format=\"html\"") + "\n    " +
           Element("generalfeedback", feedback, " format=\"html\"") +
           "\n    <penalty>0.3333333</penalty>\n    <hidden>0</hidden>\n  </question>\n";
}

// The whole bank is built in memory first, so a refused template or a shortage of variants returns
// before anything reaches `out`. A count of 0 gives a quiz that holds the category alone.
int WriteMoodleBank(std::string_view path, std::uint32_t count, std::FILE* out, std::FILE* err) {
    VariantTemplate from;
    std::string message;
    if (!LoadTemplate(path, from, message)) {
        PrintLine(err, message);
        return VariantRefused;
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"
                      "  <question type=\"category\">\n    <category><text>" +
                      XmlEscape("$course$/top/" + CategoryName(from.Title)) +
                      "</text></category>\n  </question>\n";
    std::set<std::string> seen; // the steps of each variant taken
    std::uint32_t made = 0;
    // The seed and the limit are 64-bit because count * 4 could wrap in 32 bits. For a count of 3
    // the loop tries seeds 1 to 12 at most and stops once three variants are taken.
    for (std::uint64_t seed = 1; made < count && seed <= std::uint64_t{count} * 4; ++seed) {
        Variant variant;
        if (!MakeVariant(from, static_cast<std::uint32_t>(seed), variant, message)) {
            PrintLine(err, message);
            return VariantRefused;
        }
        // The comparison starts at the protocol line, so a difference above it does not make two
        // variants distinct. The text must hold that line after a newline: substr throws when find
        // returns npos.
        const std::string steps = variant.Text.substr(variant.Text.find("\nprotocol"));
        // insert tells whether the steps are new. A repeat uses up its seed but leaves `made` as
        // it was, so the loop goes on to the next one.
        if (seen.insert(steps).second) {
            xml += MoodleQuestion(from, variant);
            ++made;
        }
    }
    if (made < count) {
        PrintLine(err, from.Name + ":" + std::to_string(from.StepsLine) + ":1: у шаблона среди " +
                           std::to_string(std::uint64_t{count} * 4) +
                           " номеров разных вариантов: " + std::to_string(made) + ", а просили " +
                           std::to_string(count) +
                           ": добавьте шагов, процессоров или блоков или просите меньше");
        return VariantRefused;
    }
    xml += "</quiz>\n";
    // The flush is part of the check: fwrite may only fill the stream's buffer, and a full disk
    // can show up first when that is emptied. errno is read straight after the failure.
    if (std::fwrite(xml.data(), 1, xml.size(), out) != xml.size() || std::fflush(out) != 0) {
        PrintLine(err,
                  "не удаётся записать банк вопросов: " + SystemErrorReason(errno, FileUse::Write));
        return VariantRefused;
    }
    return VariantWritten;
}
