// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "command_line.h"

#include "version_notice.h"

#include "moodle_bank.h"
#include "variant_run.h"
#include "variant_seed.h"

#include "protocol.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Turns the program's arguments into one CommandLine, or into a refusal with its message.
// ReadArguments first walks the raw list against Options, stops at unknown options and missing
// values, and takes out lessons given with '='; QCommandLineParser then parses what is left.
// ParseCommandLine answers help and version, hands --grades and --moodle to their own readers, and
// for the other modes checks which options go together before it reads most values. The first
// fault met is the one reported. Describe sets up the parser for both parsing and HelpText, so the
// two know the same options.
constexpr double LongestPace = 3600;

// The registered protocols' keys (protocol.h) in words, "msi, mesi или
// moesi", the last joined by `last`; MESI named the default where asked.
QString ProtocolWords(const QString& last, bool markDefault = false) {
    QString words;
    // Protocol numbers start at 1, because 0 stands for no protocol (see ReadProtocol).
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        // The joiner goes before the key: for three protocols nothing, then ", ", then `last`. A
        // single protocol would match the first case and get no joiner.
        words += protocol == 1               ? QString()
                 : protocol == ProtocolCount ? last
                                             : QStringLiteral(", ");
        words += QString::fromUtf8(ProtocolKey(protocol));
        words +=
            markDefault && protocol == protocolMesi ? QStringLiteral(" (по умолчанию)") : QString();
    }
    return words;
}

// "MSI, MOESI, MESIF, Dragon и Firefly": the registered protocols besides MESI, by name.
QString OtherProtocolNames() {
    QStringList names;
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        if (protocol != protocolMesi) {
            names << QString::fromUtf8(ProtocolName(protocol));
        }
    }
    // takeLast needs a list that is not empty, so at least one protocol besides MESI has to be
    // registered.
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" и ") + last;
}

// "msi,mesi,moesi": every registered protocol, as --compare takes them.
QString ProtocolList() {
    QString list;
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        // ReadCompared splits this very string at its commas for "all", so nothing but the keys
        // may stand between them.
        list += (protocol == 1 ? QString() : QStringLiteral(",")) +
                QString::fromUtf8(ProtocolKey(protocol));
    }
    return list;
}

// The program's own options, shared by the parser and the checks. A value name as the third
// argument makes an option take a value; without one it is a flag, and ReadArguments and
// RepeatedFault tell the two apart by valueName(). All() hands out pointers into this object, so
// they hold only while it lives.
struct Options {
    // A flag although it needs a lesson: the lesson is a positional argument, or follows '=' and
    // is taken out by ReadArguments.
    QCommandLineOption Batch{QStringLiteral("batch"),
                             QStringLiteral("Выполнить УРОК без окна и вывести каждый шаг, "
                                            "проверку ожиданий и статистику; «-» — "
                                            "стандартный ввод.")};
    // The default "text" lets ParseCommandLine check the value without asking whether the option
    // was given.
    QCommandLineOption Format{QStringLiteral("format"),
                              QStringLiteral("Формат вывода --batch и --compare: text (по "
                                             "умолчанию) или json."),
                              QStringLiteral("ФОРМАТ"), QStringLiteral("text")};
    QCommandLineOption Record{QStringLiteral("record"),
                              QStringLiteral("Открыть окно и записывать в новый ФАЙЛ каждую "
                                             "выполненную операцию с ожидаемым состоянием "
                                             "кэшей."),
                              QStringLiteral("ФАЙЛ")};
    QCommandLineOption Play{QStringLiteral("play"),
                            QStringLiteral("Открыть окно и показать УРОК: выполнить его шаги "
                                           "так, как их выполнил бы студент. То же делает "
                                           "УРОК без --batch, --exercise и --diagram.")};
    // The default is read by ReadPace like a typed value, so it has to stay a number within the
    // limits.
    QCommandLineOption Pace{QStringLiteral("pace"),
                            QStringLiteral("Пауза между шагами показа в секундах, от 0 до 3600, "
                                           "например 2 или 2,5 (по умолчанию 1,5)."),
                            QStringLiteral("СЕКУНДЫ"), QStringLiteral("1.5")};
    QCommandLineOption Exercise{QStringLiteral("exercise"),
                                QStringLiteral("Открыть рядом с окном упражнение: предсказывать "
                                               "шаги урока УРОК (без него — одного из встроенных) "
                                               "и проверять себя.")};
    QCommandLineOption Diagram{QStringLiteral("diagram"),
                               QStringLiteral("Открыть рядом с окном диаграмму состояний: "
                                              "стрелки каждого шага и ленту всех шагов, к "
                                              "которым можно вернуться. УРОК (не с --play и "
                                              "--exercise) сразу выполняется в окне, и лента "
                                              "начинается с его шагов.")};
    // Has no default value: ParseCommandLine sets line.Protocol only when the option is given.
    QCommandLineOption Protocol{QStringLiteral("protocol"),
                                QStringLiteral("Протокол: ") +
                                    ProtocolWords(QStringLiteral(" или "), true) +
                                    QStringLiteral(" — для окна, --batch, --play, --record, "
                                                   "--exercise, --diagram и --pictures. Урок со "
                                                   "строкой protocol в начале идёт по своему "
                                                   "протоколу."),
                                QStringLiteral("ПРОТОКОЛ")};
    // Takes a value, unlike --batch, so the argument right after it is read as the protocols and
    // the lesson has to come separately.
    QCommandLineOption Compare{QStringLiteral("compare"),
                               QStringLiteral("Выполнить УРОК без окна по каждому из ПРОТОКОЛОВ "
                                              "(через запятую, например ") +
                                   ProtocolList() +
                                   QStringLiteral("; all — все) и сравнить: обращения к шине в "
                                                  "таблице, затем шаги, где кэши расходятся. "
                                                  "Ожидания проверяются по протоколу урока."),
                               QStringLiteral("ПРОТОКОЛЫ")};
    QCommandLineOption Pictures{QStringLiteral("pictures"),
                                QStringLiteral("Без окна записать рисунок диаграммы состояний "
                                               "каждого шага УРОКА, как его сохраняет окно "
                                               "диаграммы, в новую или пустую ПАПКУ: "
                                               "step-01.png, step-01.svg, step-02.png, …"),
                                QStringLiteral("ПАПКА")};
    // The default "all" passes the check in ParseCommandLine without changing PictureArrows.
    QCommandLineOption Arrows{QStringLiteral("arrows"),
                              QStringLiteral("Стрелки рисунков --pictures: all — все (по "
                                             "умолчанию), own — только свои операции "
                                             "процессора, others — только шаги других, step — "
                                             "только стрелки шага, крупно."),
                              QStringLiteral("СТРЕЛКИ"), QStringLiteral("all")};
    // 4294967295 is the largest unsigned 32-bit number, the limit toUInt sets when the value is
    // read.
    QCommandLineOption Variant{QStringLiteral("variant"),
                               QStringLiteral("Вывести вариант ШАБЛОНА с номером ЧИСЛО (от 0 до "
                                              "4294967295): урок с ожиданиями, один и тот же "
                                              "при том же числе."),
                               QStringLiteral("ЧИСЛО")};
    QCommandLineOption Student{QStringLiteral("student"),
                               QStringLiteral("Номер студента (буквы, цифры, «-», «_», «.»): "
                                              "вместе с --salt выбирает его вариант ШАБЛОНА — "
                                              "вывести его или, с --exercise, упражняться."),
                               QStringLiteral("НОМЕР")};
    // Needed together with --student, but optional beside --grades.
    QCommandLineOption Salt{QStringLiteral("salt"),
                            QStringLiteral("Слово курса, которое вместе с --student выбирает "
                                           "вариант: у другого курса другие варианты."),
                            QStringLiteral("СЛОВО")};
    // The template is the option's value here and the answers are the positional arguments; with
    // --moodle the template is the positional one.
    QCommandLineOption Grades{QStringLiteral("grades"),
                              QStringLiteral("Проверить ответы студентов к вариантам ШАБЛОНА "
                                             "(файлы или папку с файлами *.mesi) и вывести "
                                             "таблицу оценок CSV для импорта в Moodle."),
                              QStringLiteral("ШАБЛОН")};
    QCommandLineOption Moodle{QStringLiteral("moodle"),
                              QStringLiteral("Вывести банк из ЧИСЛА разных вариантов ШАБЛОНА — "
                                             "вопросов с вложенными ответами (Cloze) в формате "
                                             "Moodle XML."),
                              QStringLiteral("ЧИСЛО")};
    // The short name comes first and the long one last. Messages take names().constLast() to show
    // the long form, so a new option should keep this order.
    QCommandLineOption Help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Показать эту справку и выйти.")};
    QCommandLineOption Version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Показать версию и лицензию и выйти.")};

    // In the order --help lists them.
    std::array<const QCommandLineOption*, 18> All() const {
        // A new option needs a place here and a larger array size. One left out is never added to
        // the parser, and ReadArguments calls it unknown; with fewer entries than the size the
        // rest would be null, and the loops dereference every entry.
        return {&Help,     &Version, &Batch,    &Compare, &Format,   &Record,
                &Play,     &Pace,    &Exercise, &Diagram, &Pictures, &Arrows,
                &Protocol, &Variant, &Student,  &Salt,    &Grades,   &Moodle};
    }

    // The options that take the lesson: --batch=LESSON is read as --batch LESSON.
    bool TakesLesson(const QString& name) const {
        // All four are flags, so ReadArguments has to part the lesson from them before Qt sees the
        // '='.
        return Batch.names().contains(name) || Play.names().contains(name) ||
               Exercise.names().contains(name) || Diagram.names().contains(name);
    }
};

// The options QGuiApplication and QApplication take for themselves; the
// window's parse never sees them, Qt having removed them.
constexpr const char* QtValued[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",       "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "style",         "stylesheet",   "session",
    "display",     "geometry",           "title",         "qmljsdebugger"};
// Kept apart from QtValued because ReadArguments must not take the argument after one of these as
// its value.
constexpr const char* QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Declares Qt's options so that the parser accepts them if they are still in the list. They are
// hidden so that the help shows the program's own options only.
void AddQtOptions(QCommandLineParser& parser) {
    for (const char* name : QtValued) {
        // The value name is what makes Qt expect a value, in step with how ReadArguments treats
        // QtValued.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : QtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Adds the program's options before Qt's, in the order of All(), so a change here reaches both the
// parse and the help text.
void Describe(QCommandLineParser& parser, const Options& options) {
    parser.setApplicationDescription(
        QStringLiteral("Симулятор протокола когерентности кэшей MESI, а также %1. Без "
                       "параметров открывает окно. Урок — текстовый файл *.mesi, по шагу в "
                       "строке.")
            .arg(OtherProtocolNames()));
    // Makes -batch mean --batch. By default Qt would read it as the short options b, a, t, c and
    // h. ReadArguments strips one dash or two alike to agree with this.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption* option : options.All()) {
        parser.addOption(*option);
    }
    // This only describes the argument for the help; Qt does not check how many are given, so
    // ParseCommandLine counts the lessons itself.
    parser.addPositionalArgument(QStringLiteral("урок"),
                                 QStringLiteral("Урок: выполнить без окна (--batch, --compare), "
                                                "показать в окне (--play, по умолчанию), "
                                                "упражняться по нему (--exercise) или сразу "
                                                "выполнить в окне рядом с диаграммой "
                                                "(--diagram)."),
                                 QStringLiteral("[УРОК]"));
    AddQtOptions(parser);
}

// What an option, typed as `typed`, expects after it when none is given.
QString MissingValue(const QString& name, const QString& typed) {
    // `typed` keeps the dashes as the user wrote them, so -format and --format are each quoted
    // back in their own form.
    if (name == QLatin1String("format")) {
        return typed + QStringLiteral(": ожидался формат text или json");
    }
    if (name == QLatin1String("pace")) {
        // The bound is spelled out here, in the help and in ParseCommandLine, while ReadPace tests
        // LongestPace; they have to change together.
        return typed + QStringLiteral(": ожидалось число секунд от 0 до 3600");
    }
    if (name == QLatin1String("record")) {
        return typed + QStringLiteral(": ожидалось имя файла");
    }
    if (name == QLatin1String("protocol")) {
        return typed + QStringLiteral(": ожидался протокол ") +
               ProtocolWords(QStringLiteral(" или "));
    }
    if (name == QLatin1String("pictures")) {
        return typed + QStringLiteral(": ожидалось имя папки");
    }
    if (name == QLatin1String("arrows")) {
        return typed + QStringLiteral(": ожидались стрелки all, own, others или step");
    }
    if (name == QLatin1String("compare")) {
        return typed + QStringLiteral(": ожидались протоколы через запятую, например ") +
               ProtocolList();
    }
    if (name == QLatin1String("variant")) {
        return typed + QStringLiteral(": ожидался номер варианта от 0 до 4294967295");
    }
    if (name == QLatin1String("student")) {
        return typed + QStringLiteral(": ожидался номер студента");
    }
    if (name == QLatin1String("moodle")) {
        // ReadMoodle tests MaxBankQuestions, so the number in this text has to follow that
        // constant.
        return typed + QStringLiteral(": ожидалось число вопросов от 1 до 10000");
    }
    if (name == QLatin1String("grades")) {
        return typed + QStringLiteral(": ожидался шаблон, к вариантам которого даны ответы");
    }
    if (name == QLatin1String("salt")) {
        return typed + QStringLiteral(": ожидалось слово курса");
    }
    // Reached for names without words of their own above, such as Qt's valued options.
    return typed + QStringLiteral(": ожидалось значение");
}

// The edit distance between two names (Levenshtein's), to suggest the option meant.
qsizetype Distance(const QString& a, const QString& b) {
    // One row of the table is enough: after round i, row[j] is the distance from the first i
    // letters of `a` to the first j letters of `b`. Column 0 stands for the empty beginning, hence
    // the extra cell.
    std::vector<qsizetype> row(static_cast<std::size_t>(b.size()) + 1);
    // From an empty beginning of `a`, j letters of `b` take j insertions.
    for (qsizetype j = 0; j <= b.size(); ++j) {
        row[static_cast<std::size_t>(j)] = j;
    }
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // The previous round's row[0] is needed for the first comparison, so it is saved before
        // the next line overwrites it.
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            // Still the previous round's value, read before this cell is replaced.
            const qsizetype above = row[static_cast<std::size_t>(j)];
            // The cheapest of dropping a letter of `a`, adding one of `b`, and keeping or
            // replacing a letter. From "bach" to "batch" the final result is 1, for the added t.
            row[static_cast<std::size_t>(j)] =
                std::min({above + 1, row[static_cast<std::size_t>(j - 1)] + 1,
                          diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // What was above column j is diagonal to column j + 1.
            diagonal = above;
        }
    }
    // With an empty `a` the outer loop does not run, and this is the length of `b`.
    return row[static_cast<std::size_t>(b.size())];
}

// ", возможно, имелся в виду «--protocol»" for a name two edits or fewer from
// one of the program's long options, as git suggests a command; empty otherwise.
QString NearestOption(const QString& name, const Options& options) {
    QString nearest;
    // One more than the two edits allowed. Since the comparison below is strict, the first of
    // several equally near names in the order of All() is kept.
    qsizetype best = 3;
    for (const QCommandLineOption* option : options.All()) {
        for (const QString& known : option->names()) {
            const qsizetype distance = Distance(name, known);
            // One-letter names are passed over: "h" is within two edits of any one- or two-letter
            // word, and the hint is written with two dashes.
            if (known.size() > 1 && distance < best) {
                best = distance;
                nearest = known;
            }
        }
    }
    return nearest.isEmpty() ? QString()
                             : QStringLiteral(": возможно, имелся в виду «--%1»").arg(nearest);
}

// The arguments as Qt's parser is to read them, and the lesson an option took
// with '=' (--batch=LESSON), which Qt would refuse from a flag.
struct Arguments {
    // Begins with the program's name, which Qt's parser expects in first place and skips.
    QStringList Parsed;
    // ParseCommandLine puts these before the positional arguments and counts both together.
    QStringList Lessons;
    QString Fault; // why the arguments are refused, in the program's words
};

// Reads the options as Qt's parser does, to refuse them in the program's own
// words: an unknown one, a value given to a flag, a value missing at the end.
Arguments ReadArguments(const QStringList& given, const Options& options) {
    Arguments read;
    // value(0) gives an empty string if the list is empty, where an index would be out of range.
    read.Parsed << given.value(0);
    bool optionsOver = false;
    for (qsizetype i = 1; i < given.size(); ++i) {
        const QString& argument = given[i];
        // A lone "-" names standard input, so it passes as a positional argument. After "--" so
        // does everything else, even with a leading dash.
        if (optionsOver || !argument.startsWith(QLatin1Char('-')) ||
            argument == QLatin1String("-")) {
            read.Parsed << argument;
            continue;
        }
        // The "--" is passed on as well, so that Qt's parser stops looking for options at the same
        // place.
        if (argument == QLatin1String("--")) {
            optionsOver = true;
            read.Parsed << argument;
            continue;
        }
        const QString body = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = body.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? body : body.left(equals);
        // For "--batch=a.mesi" the name is "batch" and `typed` is "--batch", the part quoted in
        // messages.
        const QString typed =
            equals < 0 ? argument : argument.left(argument.indexOf(QLatin1Char('=')));
        bool valued = false;
        bool flag = false;
        for (const QCommandLineOption* option : options.All()) {
            // Matches the short names too, since names() holds both forms.
            if (option->names().contains(name)) {
                (option->valueName().isEmpty() ? flag : valued) = true;
            }
        }
        for (const char* qt : QtValued) {
            valued = valued || name == QLatin1String(qt);
        }
        for (const char* qt : QtFlags) {
            flag = flag || name == QLatin1String(qt);
        }
        // Tested before anything is added to Parsed, so an unknown option gets the program's words
        // and a suggestion instead of Qt's message.
        if (!valued && !flag) {
            read.Fault = QStringLiteral("неизвестный параметр «%1»").arg(typed) +
                         NearestOption(name, options);
            return read;
        }
        // "--batch=a.mesi" puts "--batch" into Parsed and "a.mesi" into Lessons. "--batch=" adds
        // an empty lesson, which still counts as given.
        if (flag && equals >= 0 && options.TakesLesson(name)) {
            read.Parsed << typed;
            read.Lessons << body.mid(equals + 1);
            continue;
        }
        // Flags that take a lesson have left the loop above, so this meets only the others, such
        // as --help=x.
        if (flag && equals >= 0) {
            read.Fault =
                QStringLiteral("%1 не принимает значения, найдено «%2»").arg(typed, argument);
            return read;
        }
        // A valued option with '=' goes on whole, because Qt splits it itself.
        read.Parsed << argument;
        if (valued && equals < 0) {
            // Only the end of the list counts as a missing value; an empty one, as in "--record=",
            // is left to ParseCommandLine.
            if (i + 1 == given.size()) {
                read.Fault = MissingValue(name, typed);
                return read;
            }
            // The next argument is the value even if it begins with a dash, as Qt also takes it:
            // in "--salt -x" the word is "-x". The increment keeps the loop from reading it again
            // as an option.
            read.Parsed << given[++i];
        }
    }
    return read;
}

// Qt's own message in the program's manner: from a small letter, with no full stop.
QString AsOurs(QString message) {
    if (message.endsWith(QLatin1Char('.'))) {
        message.chop(1);
    }
    // Guards message[0], since the message may be empty or have been a full stop alone.
    if (!message.isEmpty()) {
        message[0] = message[0].toLower();
    }
    return message;
}

// "2,5" as a Russian teacher writes it, or "2.5".
bool ReadPace(QString text, double& seconds) {
    // A single comma without a dot is a decimal comma, so "1,5" becomes "1.5", and "1,000" means
    // one second, not a thousand. Other texts are left as they are.
    if (text.count(QLatin1Char(',')) == 1 && !text.contains(QLatin1Char('.'))) {
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool number = false;
    // The C locale reads the dot as the decimal sign whatever the machine's settings.
    seconds = QLocale::c().toDouble(text, &number);
    // A failed conversion leaves 0, which is within the range, so `number` has to be tested too.
    // Both ends, 0 and LongestPace, are allowed.
    return number && std::isfinite(seconds) && seconds >= 0 && seconds <= LongestPace;
}

// "moesi" in any case, as a lesson's words; 0 for no protocol.
std::uint8_t ReadProtocol(const QString& name) {
    return FindProtocol(name.toLower().toStdString());
}

// "msi,mesi,moesi": the protocols to compare, each once, in the columns' order.
// "all" is every registered protocol.
bool ReadCompared(const QString& list, CommandLine& line, QString& fault) {
    // "all" is replaced by the full list and goes through the same loop as a typed one. split
    // keeps empty parts, so "msi,,mesi" also looks up an empty name.
    const QStringList names =
        (list.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0 ? ProtocolList() : list)
            .split(QLatin1Char(','));
    for (const QString& name : names) {
        const std::uint8_t protocol = ReadProtocol(name);
        if (protocol == 0) {
            fault = QStringLiteral("--compare: неизвестный протокол «%1»: ожидались %2 через "
                                   "запятую")
                        .arg(name, ProtocolWords(QStringLiteral(" и ")));
            return false;
        }
        // Only the first ComparedCount entries have been filled, so the search must stop there.
        const auto end = line.Compared.begin() + line.ComparedCount;
        // Refusing a repeat also keeps ComparedCount within the number of registered protocols,
        // which is the room Compared needs.
        if (std::find(line.Compared.begin(), end, protocol) != end) {
            fault = QStringLiteral("--compare: протокол «%1» назван дважды").arg(name);
            return false;
        }
        line.Compared[line.ComparedCount++] = protocol;
    }
    // Counted after the loop, so an unknown name is reported before a list that is too short.
    if (line.ComparedCount < 2) {
        fault = QStringLiteral("--compare: ожидались хотя бы два протокола через запятую, "
                               "например msi,mesi; по одному протоколу урок выполняет --batch "
                               "--protocol");
        return false;
    }
    return true;
}

// An option given twice must say the same both times: a later value quietly
// taking over would run what the user did not read on the line.
QString RepeatedFault(const QCommandLineParser& parser, const Options& options) {
    for (const QCommandLineOption* option : options.All()) {
        // A flag has no values to differ, and Qt 6.8 warns when asked for them.
        const bool takesValue = !option->valueName().isEmpty();
        // For a flag or an option not given the list stays empty, and the loop below has nothing
        // to compare.
        const QStringList values =
            takesValue && parser.isSet(*option) ? parser.values(*option) : QStringList();
        for (const QString& value : values) {
            // The values are compared as text, so "--pace 2 --pace 2.0" is refused although both
            // mean two seconds, while "--pace 2 --pace 2" passes.
            if (value != values.first()) {
                return QStringLiteral("--%1 задан дважды с разными значениями: «%2» и «%3»; "
                                      "оставьте одно")
                    .arg(option->names().constLast(), values.first(), value);
            }
        }
    }
    return {};
}

// Sets the mode alone. Help and Version are returned just so, with the other fields as CommandLine
// starts them, so Wanted has to be read first.
CommandLine Asking(CommandLine::Mode mode) {
    CommandLine line;
    line.Wanted = mode;
    return line;
}

// The one place that sets Mode::Refused, so a refused line comes with its message.
CommandLine Refuse(QString error) {
    CommandLine line = Asking(CommandLine::Mode::Refused);
    line.Error = std::move(error);
    return line;
}

// --grades=TEMPLATE FILE...: every other option but --salt is refused.
CommandLine ReadGrades(const QCommandLineParser& parser, const Options& options,
                       const QStringList& files) {
    for (const QCommandLineOption* option : options.All()) {
        // Compares addresses, which works because All() points into this same Options object. If
        // several other options are set, the first in the order of All() is named, not the first
        // typed.
        if (option != &options.Grades && option != &options.Salt && parser.isSet(*option)) {
            return Refuse(QStringLiteral("--grades работает без окна и сочетается только с "
                                         "--salt, найдено --%1")
                              .arg(option->names().constLast()));
        }
    }
    // The names are only counted here; whether the files exist is not looked at.
    if (files.isEmpty()) {
        return Refuse(QStringLiteral("--grades: ожидались файлы ответов или папка с ними"));
    }
    // The word may be left out, which leaves line.Salt empty, but one given as an empty string is
    // refused.
    if (parser.isSet(options.Salt) && parser.value(options.Salt).isEmpty()) {
        return Refuse(QStringLiteral("--salt: ожидалось слово курса, найдена пустая строка"));
    }
    CommandLine line = Asking(CommandLine::Mode::Grades);
    line.GradesTemplate = parser.value(options.Grades);
    line.Graded = files;
    line.Salt = parser.value(options.Salt);
    return line;
}

// --moodle=N TEMPLATE: no other option goes with it.
CommandLine ReadMoodle(const QCommandLineParser& parser, const Options& options,
                       const QStringList& templates) {
    for (const QCommandLineOption* option : options.All()) {
        // Stricter than --grades: even --salt is refused.
        if (option != &options.Moodle && parser.isSet(*option)) {
            return Refuse(QStringLiteral("--moodle работает без окна и не сочетается с другими "
                                         "параметрами, найдено --%1")
                              .arg(option->names().constLast()));
        }
    }
    bool number = false;
    const QString count = parser.value(options.Moodle);
    const std::uint32_t questions = count.toUInt(&number);
    // toUInt accepts a leading '+', so that is refused separately. "12a" and "-5" leave `number`
    // false, and "0" falls below the lower bound.
    if (!number || count.startsWith(QLatin1Char('+')) || questions < 1 ||
        questions > MaxBankQuestions) {
        return Refuse(
            QStringLiteral("--moodle: ожидалось число вопросов от 1 до 10000, найдено «%1»")
                .arg(count));
    }
    // The count is checked before the template, so "--moodle a.mesi" complains that a.mesi is not
    // a number.
    if (templates.size() != 1) {
        // Emptiness is tested first because constLast needs at least one element.
        return Refuse(templates.isEmpty()
                          ? QStringLiteral("--moodle: ожидался шаблон: имя файла")
                          : QStringLiteral("лишний аргумент «%1»: ожидался один шаблон")
                                .arg(templates.constLast()));
    }
    CommandLine line = Asking(CommandLine::Mode::Moodle);
    line.Questions = questions;
    // The template travels in Lesson; the mode tells it from a lesson to carry out.
    line.Lesson = templates.constFirst();
    return line;
}

} // namespace

// Works in stages: raw arguments, Qt's parse, the modes that stand alone, combinations, values,
// and last the fields of `line`. The later stages rely on the earlier refusals, so a new option
// has to be added to the combination checks before its value is used. File names are at most
// tested for being empty; nothing is opened here.
CommandLine ParseCommandLine(const QStringList& given) {
    QCommandLineParser parser;
    const Options options;
    Describe(parser, options);
    const Arguments arguments = ReadArguments(given, options);
    // Has to come before the parse, because a list with a fault ends early and is not complete.
    if (!arguments.Fault.isEmpty()) {
        return Refuse(arguments.Fault);
    }
    // Catches what Qt still objects to after ReadArguments has found nothing wrong.
    if (!parser.parse(arguments.Parsed)) {
        return Refuse(AsOurs(parser.errorText()));
    }
    // Comes before the combination checks, so "--help --batch --play" still shows the help. An
    // unknown option beside --help has already been refused.
    if (parser.isSet(options.Help)) {
        return Asking(CommandLine::Mode::Help);
    }
    if (parser.isSet(options.Version)) {
        return Asking(CommandLine::Mode::Version);
    }
    // Has to precede every use of parser.value(), which returns the last value given and would
    // hide the earlier one.
    if (const QString repeated = RepeatedFault(parser, options); !repeated.isEmpty()) {
        return Refuse(repeated);
    }
    // The one lesson: beside the options, or after --batch= and the like.
    const QStringList lessons = arguments.Lessons + parser.positionalArguments();
    // Branches off before the lessons are counted, because --grades takes any number of files.
    if (parser.isSet(options.Grades)) {
        return ReadGrades(parser, options, lessons);
    }
    // --grades together with --moodle never gets here, since ReadGrades refuses the other option.
    if (parser.isSet(options.Moodle)) {
        return ReadMoodle(parser, options, lessons);
    }
    // Counts both sources, so "--batch=a.mesi b.mesi" is refused and b.mesi is named as the extra
    // one.
    if (lessons.size() > 1) {
        return Refuse(
            QStringLiteral("лишний аргумент «%1»: ожидался один урок").arg(lessons.constLast()));
    }
    // True also for an empty name, as from "--batch=". `lesson` is empty in both cases, so this
    // tells "not given" from "given empty".
    const bool hasLesson = !lessons.isEmpty();
    const QString lesson = lessons.value(0);
    const bool compare = parser.isSet(options.Compare);
    const bool batch = parser.isSet(options.Batch);
    const bool exercise = parser.isSet(options.Exercise);
    const bool diagram = parser.isSet(options.Diagram);
    // Tested first, so that this pair gets its own explanation and not one of the general messages
    // below.
    if (compare && batch) {
        return Refuse(QStringLiteral("--compare и --batch не сочетаются: --compare сам выполняет "
                                     "урок без окна, по каждому из протоколов"));
    }
    const bool pictures = parser.isSet(options.Pictures);
    // Lists --pace too, so the message names --pictures rather than the later rule that --pace
    // needs --play.
    if (pictures && (batch || compare || exercise || diagram || parser.isSet(options.Record) ||
                     parser.isSet(options.Play) || parser.isSet(options.Pace))) {
        return Refuse(QStringLiteral("--pictures работает без окна и не сочетается с --batch, "
                                     "--compare, --record, --play, --pace, --exercise и "
                                     "--diagram"));
    }
    // Asks isSet, because the value of --arrows is "all" even when it was not given.
    if (!pictures && parser.isSet(options.Arrows)) {
        return Refuse(QStringLiteral("--arrows действует только вместе с --pictures"));
    }
    // --pace is not listed: with --compare `play` is false, and the check on --pace below refuses
    // it.
    if (compare &&
        (exercise || diagram || parser.isSet(options.Record) || parser.isSet(options.Play))) {
        return Refuse(QStringLiteral("--compare работает без окна и не сочетается с --record, "
                                     "--play, --exercise и --diagram"));
    }
    // --record and --diagram are left out on purpose of the rule: both may accompany an exercise.
    if (exercise && (batch || parser.isSet(options.Play))) {
        return Refuse(QStringLiteral("--exercise открывает своё окно и не сочетается с --batch и "
                                     "--play"));
    }
    if (batch && (parser.isSet(options.Record) || parser.isSet(options.Play))) {
        return Refuse(QStringLiteral("--batch работает без окна и не сочетается с --record и "
                                     "--play"));
    }
    if (batch && diagram) {
        return Refuse(QStringLiteral("--batch работает без окна и не сочетается с --diagram"));
    }
    // isSet again, since the default "text" would look like a given format.
    if (!batch && !compare && parser.isSet(options.Format)) {
        return Refuse(QStringLiteral("--format действует только вместе с --batch или --compare"));
    }
    // A template's variant is written out, or with --exercise practised.
    const bool student = parser.isSet(options.Student);
    // The two differ only when exactly one of them is given. From here on `student` means that
    // both are there.
    if (student != parser.isSet(options.Salt)) {
        return Refuse(QStringLiteral("--student и --salt выбирают вариант студента только "
                                     "вместе: номер студента и слово курса"));
    }
    // A seed can come from either way. With --exercise it picks what is practised, so `variant`,
    // the mode that prints, stays false.
    const bool seedGiven = parser.isSet(options.Variant) || student;
    const bool variant = seedGiven && !exercise;
    if (parser.isSet(options.Variant) && student) {
        return Refuse(QStringLiteral("--variant называет вариант сам, а --student с --salt "
                                     "выбирают его по студенту: уберите одно из двух"));
    }
    // --format and --pace need no mention: the check above refuses the one, and the check on
    // `play` below the other.
    if (variant && (batch || compare || diagram || pictures || parser.isSet(options.Record) ||
                    parser.isSet(options.Play))) {
        return Refuse(QStringLiteral("вариант шаблона (--variant, --student) выводится без окна "
                                     "и не сочетается с --batch, --compare, --record, --play, "
                                     "--diagram и --pictures"));
    }
    // --exercise alone may go without a lesson, but a seed needs a template to be applied to.
    if (seedGiven && !hasLesson) {
        return Refuse((student ? QStringLiteral("--student") : QStringLiteral("--variant")) +
                      QStringLiteral(": ожидался шаблон: имя файла"));
    }
    // A lesson with no other mode is played, as the menu entry plays a file;
    // with --diagram alone it is carried out at once.
    const bool play = !batch && !compare && !exercise && !pictures && !variant &&
                      (parser.isSet(options.Play) || (hasLesson && !diagram));
    // Uses `play`, not isSet(Play), so "--pace 2 a.mesi" is accepted: a bare lesson is played.
    if (!play && parser.isSet(options.Pace)) {
        return Refuse(QStringLiteral("--pace действует только вместе с --play"));
    }
    // "--compare LESSON" takes the lesson for the protocols: that is the fault.
    CommandLine line;
    // ReadCompared writes the protocols straight into `line`, so the same object has to be kept
    // for the fields set below.
    QString fault;
    if (compare && !ReadCompared(parser.value(options.Compare), line, fault)) {
        return Refuse(fault);
    }
    // The other modes can do without a lesson: the window opens alone, and `variant` has already
    // been checked.
    if ((batch || compare || pictures) && !hasLesson) {
        // The refusals above leave just one of the three true, so the chain names the option the
        // user gave.
        return Refuse((compare    ? QStringLiteral("--compare")
                       : pictures ? QStringLiteral("--pictures")
                                  : QStringLiteral("--batch")) +
                      QStringLiteral(": ожидался урок: имя файла или «-» для стандартного "
                                     "ввода"));
    }
    // Asks isSet through `pictures`, since an option not given also has an empty value.
    if (pictures && parser.value(options.Pictures).isEmpty()) {
        return Refuse(QStringLiteral("--pictures: ожидалось имя папки"));
    }
    const QString arrows = parser.value(options.Arrows);
    if (arrows == QLatin1String("own")) {
        line.PictureArrows = CommandLine::Arrows::Own;
    } else if (arrows == QLatin1String("others")) {
        line.PictureArrows = CommandLine::Arrows::Others;
    } else if (arrows == QLatin1String("step")) {
        // After these three only "all" is left as a known word, and it changes nothing; any other
        // is refused.
        line.PictureArrows = CommandLine::Arrows::Step;
    } else if (arrows != QLatin1String("all")) {
        return Refuse(QStringLiteral("--arrows: неизвестные стрелки «%1»: ожидались all, own, "
                                     "others или step")
                          .arg(arrows));
    }
    // Refuses a name given as an empty string, from "--batch=" or an empty quoted argument. Having
    // no lesson at all is no fault at this point.
    if (hasLesson && lesson.isEmpty()) {
        return Refuse(QStringLiteral("ожидалось имя файла урока, найдена пустая строка"));
    }
    if (parser.isSet(options.Record) && parser.value(options.Record).isEmpty()) {
        return Refuse(QStringLiteral("--record: ожидалось имя файла"));
    }
    // Without the option line.Protocol is not touched; the test against 0 applies only to a name
    // that was typed.
    if (parser.isSet(options.Protocol)) {
        line.Protocol = ReadProtocol(parser.value(options.Protocol));
        if (line.Protocol == 0) {
            return Refuse(
                QStringLiteral("--protocol: неизвестный протокол «%1»: ожидался %2")
                    .arg(parser.value(options.Protocol), ProtocolWords(QStringLiteral(" или "))));
        }
    }
    const QString format = parser.value(options.Format);
    // "text" leaves line.Format as it is; the words are compared exactly, so "JSON" is refused.
    if (format == QLatin1String("json")) {
        line.Format = BatchFormat::Json;
    } else if (format != QLatin1String("text")) {
        return Refuse(
            QStringLiteral("неизвестный формат «%1»: ожидался text или json").arg(format));
    }
    const QString pace = parser.value(options.Pace);
    // Runs without --pace too, on the default "1.5", so PaceSeconds is set for every line that
    // gets past here.
    if (!ReadPace(pace, line.PaceSeconds)) {
        return Refuse(
            QStringLiteral("--pace: ожидалось число секунд от 0 до 3600, найдено «%1»").arg(pace));
    }
    if (parser.isSet(options.Variant)) {
        bool number = false;
        line.Seed = parser.value(options.Variant).toUInt(&number);
        // 4294967296 and "-1" leave `number` false; a leading '+' would be accepted by toUInt and
        // is refused here. 0 is a valid number.
        if (!number || parser.value(options.Variant).startsWith(QLatin1Char('+'))) {
            return Refuse(QStringLiteral("--variant: ожидался номер варианта от 0 до 4294967295, "
                                         "найдено «%1»")
                              .arg(parser.value(options.Variant)));
        }
    }
    if (student) {
        line.Student = parser.value(options.Student);
        line.Salt = parser.value(options.Salt);
        std::string why;
        // The number is checked before the word, and both before StudentSeed, so no seed is made
        // from input that is then refused.
        if (!CheckStudentId(line.Student.toStdString(), why)) {
            return Refuse(QStringLiteral("--student: ") + QString::fromStdString(why));
        }
        if (line.Salt.isEmpty()) {
            return Refuse(QStringLiteral("--salt: ожидалось слово курса, найдена пустая строка"));
        }
        // --variant and --student together were refused above, so only one of the two branches
        // writes Seed.
        line.Seed = StudentSeed(line.Salt.toStdString(), line.Student.toStdString());
    }
    // Needed because 0 is a valid seed: Seed alone could not tell variant 0 from no variant.
    line.SeedGiven = seedGiven;
    // The combinations refused above leave at most one of the four true, so their order does not
    // decide anything. The rest, with --play, --exercise, --diagram or --record, open the window.
    line.Wanted = compare    ? CommandLine::Mode::Compare
                  : batch    ? CommandLine::Mode::Batch
                  : pictures ? CommandLine::Mode::Pictures
                  : variant  ? CommandLine::Mode::Variant
                             : CommandLine::Mode::Window;
    // The lesson goes into the field of the mode that uses it: here for the modes without a
    // window, below for Play, ExerciseLesson or DiagramLesson.
    line.Lesson = batch || compare || pictures || variant ? lesson : QString();
    line.Pictures = parser.value(options.Pictures);
    line.Record = parser.value(options.Record);
    // --play alone, as a launcher runs the menu entry with no file, opens the window alone.
    line.Play = play ? lesson : QString();
    line.Exercise = exercise;
    // With SeedGiven this is a template whose variant is practised, otherwise a lesson. It is
    // empty when --exercise was given alone.
    line.ExerciseLesson = exercise ? lesson : QString();
    line.Diagram = diagram;
    // Filled only when --diagram has the lesson to itself; with --play or --exercise the lesson
    // has already gone to their field, and filling both would hand it over twice.
    line.DiagramLesson = diagram && !exercise && !play && !batch ? lesson : QString();
    return line;
}

QString UsageHint() {
    return QStringLiteral("Подробнее: mesi-simulator --help");
}

// Sets up a parser of its own, because the help text needs the options described but no arguments
// parsed.
QString HelpText() {
    QCommandLineParser parser;
    const Options options;
    Describe(parser, options);
    // Qt's help has no place for exit codes, so they are added by hand and have to be kept in step
    // with what the program returns.
    return parser.helpText() +
           QStringLiteral("\nКоды выхода:\n"
                          "  0  урок выполнен, и все ожидания совпали\n"
                          "  1  какое-то ожидание не совпало, или проверять нечего: в уроке\n"
                          "     нет ни одного шага или ни одного ожидания\n"
                          "  2  урок, файл или параметры не приняты, и ничего не выполнено;\n"
                          "     или не удалось записать вывод\n"
                          "  3  запись сеанса (--record) остановлена: файл не удалось дописать\n");
}

QString VersionText() {
    return QString::fromUtf8(VersionNotice::Text);
}
