// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Moodle question bank read back as Moodle reads it: each Cloze field
// parsed by the syntax of Moodle's documentation (docs.moodle.org, «Embedded
// Answers (Cloze) question type»), its right answers those the batch run of
// the variant holds, escapes and all, and the file well-formed XML.
#include "batch_capture.h"

#include "cloze.h"
#include "moodle_bank.h"
#include "variant_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Text and Feedback collect the characters as written in the field, less their backslashes; HTML
// entities in them are decoded only once the whole field has been read.
struct Answer {
    bool Right;
    std::string Text;
    std::string Feedback;
};

// Type is what stands between the field's first two colons. The weight before them is not kept.
struct Field {
    std::string Type;
    std::vector<Answer> Answers;
};

// Replaces the entities pair by pair, in the order given, so a caller must put "&amp;" last:
// decoded first, it would turn "&amp;lt;" into "&lt;" and then into "<", one level too many.
std::string Unescaped(std::string text,
                      const std::vector<std::pair<std::string, std::string>>& as) {
    for (const auto& [entity, c] : as) {
        // The search resumes after the character just put in, so a decoded "&" never joins what
        // follows it into a new entity: "&amp;amp;" gives "&amp;", not "&".
        for (std::size_t at = 0; (at = text.find(entity, at)) != std::string::npos;
             at += c.size()) {
            text.replace(at, entity.size(), c);
        }
    }
    return text;
}

std::string FromXml(const std::string& text) {
    return Unescaped(text, {{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}});
}

std::string FromHtml(const std::string& text) {
    return Unescaped(text, {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}});
}

// The fields of a question text, as the documentation gives them:
// {WEIGHT:TYPE:ANSWERS}; answers apart by '~', each '=' (or %N%) when right,
// then its text, then '#' and its feedback; a backslash makes the next
// character plain (}, #, ~, /, ", \).
std::vector<Field> ParseCloze(const std::string& text) {
    std::vector<Field> fields;
    for (std::size_t at = 0; (at = text.find('{', at)) != std::string::npos;) {
        const std::size_t first = text.find(':', at);
        const std::size_t second = text.find(':', first + 1);
        // In "{1:MULTICHOICE:=a~b}" the colons are at 2 and 14, so the type is the 11 characters
        // from 3.
        Field field{text.substr(first + 1, second - first - 1), {}};
        Answer answer{false, {}, {}};
        // Points at the part of the current answer being filled. Assigning a new value to the
        // answer leaves the object in place, so the pointer stays valid and only has to be turned
        // back from Feedback to Text.
        std::string* into = &answer.Text;
        // True only before the first character of an answer, where '=' marks it right; any later
        // '=' is plain text.
        bool fresh = true;
        std::size_t i = second + 1;
        for (; i < text.size() && text[i] != '}'; ++i) {
            const char c = text[i];
            // Taking the escaped character here moves past it, so the loop's condition never sees
            // an escaped '}' and the branches below never see an escaped '~' or '#'.
            if (c == '\\') {
                *into += text[++i];
            } else if (c == '~') {
                field.Answers.push_back(answer);
                answer = {false, {}, {}};
                into = &answer.Text;
                fresh = true;
                // Skips the reset of fresh below, so that an '=' right after '~' still counts as a
                // mark.
                continue;
            } else if (c == '=' && fresh) {
                answer.Right = true;
            } else if (c == '#') {
                into = &answer.Feedback;
            } else {
                *into += c;
            }
            fresh = false;
        }
        // The last answer ends at '}' and not at '~', so the loop has not stored it.
        field.Answers.push_back(answer);
        for (Answer& each : field.Answers) {
            each.Text = FromHtml(each.Text);
            each.Feedback = FromHtml(each.Feedback);
        }
        fields.push_back(field);
        at = i + 1;
    }
    return fields;
}

// Joins the texts of several right answers with "|", so a field with more than one cannot pass for
// a field with a single expected answer. With none right the result is empty.
std::string RightOf(const Field& field) {
    std::string right;
    for (const Answer& answer : field.Answers) {
        if (answer.Right) {
            right += right.empty() ? answer.Text : "|" + answer.Text;
        }
    }
    return right;
}

TEST(Cloze, EscapesWhatItsSyntaxAndHtmlNeed) {
    // Holds each character that Cloze syntax or HTML treats specially, the backslash included, so
    // one comparison after parsing covers them together.
    const std::string feedback = "a } b # c ~ d / e \" f \\ g & h < i > j";
    const std::vector<Field> fields = ParseCloze(
        ClozeMultichoice({{"M", false, {}}, {"нет строки", true, feedback}, {"~#}", false, {}}}));
    ASSERT_EQ(fields.size(), 1U);
    EXPECT_EQ(fields[0].Type, "MULTICHOICE");
    ASSERT_EQ(fields[0].Answers.size(), 3U);
    EXPECT_EQ(RightOf(fields[0]), "нет строки");
    EXPECT_EQ(fields[0].Answers[1].Feedback, feedback);
    EXPECT_EQ(fields[0].Answers[2].Text, "~#}");
    // No numeric entity: its '#' would start a feedback.
    EXPECT_EQ(HtmlEscape(feedback).find("&#"), std::string::npos);
}

// Returns what lies between the next open and close and moves at past the close, so successive
// calls walk through the text. When open is not found, at becomes npos, which is how the caller
// learns that there is no more.
std::string Between(const std::string& text, const std::string& open, const std::string& close,
                    std::size_t& at) {
    const std::size_t start = text.find(open, at);
    if (start == std::string::npos) {
        at = std::string::npos;
        return {};
    }
    const std::size_t end = text.find(close, start + open.size());
    at = end + close.size();
    return text.substr(start + open.size(), end - start - open.size());
}

class BankOfTemplate : public testing::TestWithParam<const char*> {};

// Reads the number of each question from its name, builds the variant again from that number and
// compares the fields, step by step, with the expect lines of the variant's own text.
TEST_P(BankOfTemplate, EachQuestionsRightAnswersAreWhatTheBatchRunHolds) {
    const std::string path = std::string(MESI_EXAMPLES_DIR) + "/templates/" + GetParam();
    VariantTemplate from;
    std::string message;
    ASSERT_TRUE(LoadTemplate(path, from, message)) << message;
    Captured out;
    Captured err;
    ASSERT_EQ(WriteMoodleBank(path, 20, out.File(), err.File()), VariantWritten) << err.Text();
    std::fflush(out.File());
    const std::string xml = out.Text();
    EXPECT_NE(xml.find("<category><text>$course$/top/" + from.Title + "</text></category>"),
              std::string::npos);
    // One cursor serves both searches below: the name is taken first, so that the next "<text>" is
    // past the one inside the name.
    std::size_t at = 0;
    int questions = 0;
    while (true) {
        const std::string name = Between(xml, "<name><text>", "</text></name>", at);
        if (at == std::string::npos) {
            break;
        }
        ++questions;
        // The variant's number is the last word of the name: a name ending in " 17" gives 17.
        const std::uint32_t seed =
            static_cast<std::uint32_t>(std::stoul(name.substr(name.rfind(' ') + 1)));
        // Only the XML layer comes off here. HTML entities must wait until ParseCloze has split
        // the answers: "&amp;lt;" in the file is "&lt;" in the question and "<" in the answer.
        const std::string text = FromXml(Between(xml, "<text>", "</text>", at));
        // The variant's expects, which its batch run holds.
        Variant variant;
        ASSERT_TRUE(MakeVariant(from, seed, variant, message)) << message;
        // Once the run has held, the expect lines in the variant's text are proven results, fit to
        // compare the question with.
        ASSERT_EQ(RunLesson(WriteLesson("variant.mesi", variant.Text)).Status, BatchHeld);
        const std::vector<Field> fields = ParseCloze(text);
        // Runs on through the fields of all the steps, since the question text is one flat list of
        // them.
        std::size_t f = 0;
        for (const VariantStep& step : variant.Steps) {
            // A clear step has no fields in the question, so it must not use any up.
            if (step.Step.Operation == opClear) {
                continue;
            }
            // A step takes six fields: four states, the writeback and the bus. Checking first
            // keeps the indexing below within the vector.
            ASSERT_LE(f + 6, fields.size()) << name;
            std::string states;
            for (int p = 0; p < 4; ++p) {
                const std::string right = RightOf(fields[f++]);
                // The lesson's language writes "-" for an absent line, so states of M in the first
                // cache and nothing in the others become "M - - -".
                states += (p == 0 ? "" : " ") + (right == "нет строки" ? std::string("-") : right);
            }
            // Both lines are sought as one piece, for example "expect block 0: M - - -" directly
            // followed by "expect writeback: no", so the writeback is tied to its own states.
            const std::string block =
                "expect block " + std::to_string(step.Step.Block) + ": " + states +
                "\nexpect writeback: " + (RightOf(fields[f++]) == "да" ? "yes" : "no") + "\n";
            EXPECT_NE(variant.Text.find(block), std::string::npos) << name << "\n" << block;
            const std::string bus = RightOf(fields[f++]);
            // The count is what precedes the first colon of the bus answer, or the whole answer
            // when it has no colon.
            EXPECT_EQ(bus.substr(0, bus.find(':')), std::to_string(BusOf(step.Outcome).Count))
                << name;
        }
        // Fields left over would mean that the question asks about something no step accounts for.
        EXPECT_EQ(f, fields.size()) << name;
    }
    // Without this count a bank with no questions would pass, as the loop would end at once.
    EXPECT_EQ(questions, 20);
}

INSTANTIATE_TEST_SUITE_P(Protocols, BankOfTemplate,
                         testing::Values("msi.template", "mesi.template", "moesi.template",
                                         "mesif.template", "dragon.template", "firefly.template",
                                         "eviction.template"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             const std::string name = info.param;
                             // GoogleTest allows no dot in a test name, so "msi.template" becomes
                             // "msi".
                             return name.substr(0, name.find('.'));
                         });

TEST(MoodleBank, IsWellFormedXml) {
    // The shell returns nonzero when the tool cannot be run, and the test is then skipped rather
    // than failed.
    if (std::system("xmllint --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no xmllint (Debian's libxml2-utils)";
    }
    const std::string path = std::string(MESI_EXAMPLES_DIR) + "/templates/moesi.template";
    Captured out;
    Captured err;
    ASSERT_EQ(WriteMoodleBank(path, 20, out.File(), err.File()), VariantWritten);
    const std::string file = WriteLesson("bank.xml", out.Text());
    // xmllint exits with 0 only if the file parses; --noout keeps it from printing the document
    // back.
    EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0);
}

TEST(MoodleBank, FewerVariantsThanAskedIsRefusedWithNothingWritten) {
    // One read by one processor on one block leaves nothing to vary, so a second different variant
    // cannot be found.
    const std::string path =
        WriteLesson("one.template", "template Один шаг\nsteps 1\nprocessors 1\n"
                                    "blocks 1\noperations read\n");
    Captured out;
    Captured err;
    EXPECT_EQ(WriteMoodleBank(path, 2, out.File(), err.File()), VariantRefused);
    EXPECT_EQ(out.Text(), "");
    EXPECT_EQ(LastLine(err.Text()), path + ":2:1: у шаблона среди 8 номеров разных вариантов: "
                                           "1, а просили 2: добавьте шагов, процессоров "
                                           "или блоков или просите меньше");
}

} // namespace
