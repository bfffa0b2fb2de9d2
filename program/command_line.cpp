// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "command_line.h"

#include "version_notice.h"

#include "protocol.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double LongestPace = 3600;

// The registered protocols' keys (protocol.h) in words, "msi, mesi или
// moesi", the last joined by `last`; MESI named the default where asked.
QString ProtocolWords(const QString& last, bool markDefault = false) {
    QString words;
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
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
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" и ") + last;
}

// "msi,mesi,moesi": every registered protocol, as --compare takes them.
QString ProtocolList() {
    QString list;
    for (std::uint8_t protocol = 1; protocol <= ProtocolCount; ++protocol) {
        list += (protocol == 1 ? QString() : QStringLiteral(",")) +
                QString::fromUtf8(ProtocolKey(protocol));
    }
    return list;
}

struct Options {
    QCommandLineOption Batch{QStringLiteral("batch"),
                             QStringLiteral("Выполнить УРОК без окна и вывести каждый шаг, "
                                            "проверку ожиданий и статистику; «-» — "
                                            "стандартный ввод.")};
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
    QCommandLineOption Protocol{QStringLiteral("protocol"),
                                QStringLiteral("Протокол: ") +
                                    ProtocolWords(QStringLiteral(" или "), true) +
                                    QStringLiteral(" — для окна, --batch, --play, --record, "
                                                   "--exercise и --diagram. Урок со строкой "
                                                   "protocol в начале идёт по своему протоколу."),
                                QStringLiteral("ПРОТОКОЛ")};
    QCommandLineOption Compare{QStringLiteral("compare"),
                               QStringLiteral("Выполнить УРОК без окна по каждому из ПРОТОКОЛОВ "
                                              "(через запятую, например ") +
                                   ProtocolList() +
                                   QStringLiteral("; all — все) и сравнить: обращения к шине в "
                                                  "таблице, затем шаги, где кэши расходятся. "
                                                  "Ожидания проверяются по протоколу урока."),
                               QStringLiteral("ПРОТОКОЛЫ")};
    QCommandLineOption Help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Показать эту справку и выйти.")};
    QCommandLineOption Version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Показать версию и лицензию и выйти.")};

    // In the order --help lists them.
    std::array<const QCommandLineOption*, 11> All() const {
        return {&Help, &Version, &Batch,    &Compare, &Format,  &Record,
                &Play, &Pace,    &Exercise, &Diagram, &Protocol};
    }

    // The options that take the lesson: --batch=LESSON is read as --batch LESSON.
    bool TakesLesson(const QString& name) const {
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
constexpr const char* QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

void AddQtOptions(QCommandLineParser& parser) {
    for (const char* name : QtValued) {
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

void Describe(QCommandLineParser& parser, const Options& options) {
    parser.setApplicationDescription(
        QStringLiteral("Симулятор протокола когерентности кэшей MESI, а также %1. Без "
                       "параметров открывает окно. Урок — текстовый файл *.mesi, по шагу в "
                       "строке.")
            .arg(OtherProtocolNames()));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption* option : options.All()) {
        parser.addOption(*option);
    }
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
    if (name == QLatin1String("format")) {
        return typed + QStringLiteral(": ожидался формат text или json");
    }
    if (name == QLatin1String("pace")) {
        return typed + QStringLiteral(": ожидалось число секунд от 0 до 3600");
    }
    if (name == QLatin1String("record")) {
        return typed + QStringLiteral(": ожидалось имя файла");
    }
    if (name == QLatin1String("protocol")) {
        return typed + QStringLiteral(": ожидался протокол ") +
               ProtocolWords(QStringLiteral(" или "));
    }
    if (name == QLatin1String("compare")) {
        return typed + QStringLiteral(": ожидались протоколы через запятую, например ") +
               ProtocolList();
    }
    return typed + QStringLiteral(": ожидалось значение");
}

// The arguments as Qt's parser is to read them, and the lesson an option took
// with '=' (--batch=LESSON), which Qt would refuse from a flag.
struct Arguments {
    QStringList Parsed;
    QStringList Lessons;
    QString Fault; // why the arguments are refused, in the program's words
};

// Reads the options as Qt's parser does, to refuse them in the program's own
// words: an unknown one, a value given to a flag, a value missing at the end.
Arguments ReadArguments(const QStringList& given, const Options& options) {
    Arguments read;
    read.Parsed << given.value(0);
    bool optionsOver = false;
    for (qsizetype i = 1; i < given.size(); ++i) {
        const QString& argument = given[i];
        if (optionsOver || !argument.startsWith(QLatin1Char('-')) ||
            argument == QLatin1String("-")) {
            read.Parsed << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsOver = true;
            read.Parsed << argument;
            continue;
        }
        const QString body = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = body.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? body : body.left(equals);
        const QString typed =
            equals < 0 ? argument : argument.left(argument.indexOf(QLatin1Char('=')));
        bool valued = false;
        bool flag = false;
        for (const QCommandLineOption* option : options.All()) {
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
        if (!valued && !flag) {
            read.Fault = QStringLiteral("неизвестный параметр «%1»").arg(typed);
            return read;
        }
        if (flag && equals >= 0 && options.TakesLesson(name)) {
            read.Parsed << typed;
            read.Lessons << body.mid(equals + 1);
            continue;
        }
        if (flag && equals >= 0) {
            read.Fault =
                QStringLiteral("%1 не принимает значения, найдено «%2»").arg(typed, argument);
            return read;
        }
        read.Parsed << argument;
        if (valued && equals < 0) {
            if (i + 1 == given.size()) {
                read.Fault = MissingValue(name, typed);
                return read;
            }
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
    if (!message.isEmpty()) {
        message[0] = message[0].toLower();
    }
    return message;
}

// "2,5" as a Russian teacher writes it, or "2.5".
bool ReadPace(QString text, double& seconds) {
    if (text.count(QLatin1Char(',')) == 1 && !text.contains(QLatin1Char('.'))) {
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool number = false;
    seconds = QLocale::c().toDouble(text, &number);
    return number && std::isfinite(seconds) && seconds >= 0 && seconds <= LongestPace;
}

// "moesi" in any case, as a lesson's words; 0 for no protocol.
std::uint8_t ReadProtocol(const QString& name) {
    return FindProtocol(name.toLower().toStdString());
}

// "msi,mesi,moesi": the protocols to compare, each once, in the columns' order.
// "all" is every registered protocol.
bool ReadCompared(const QString& list, CommandLine& line, QString& fault) {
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
        const auto end = line.Compared.begin() + line.ComparedCount;
        if (std::find(line.Compared.begin(), end, protocol) != end) {
            fault = QStringLiteral("--compare: протокол «%1» назван дважды").arg(name);
            return false;
        }
        line.Compared[line.ComparedCount++] = protocol;
    }
    if (line.ComparedCount < 2) {
        fault = QStringLiteral("--compare: ожидались хотя бы два протокола через запятую, "
                               "например msi,mesi; по одному протоколу урок выполняет --batch "
                               "--protocol");
        return false;
    }
    return true;
}

CommandLine Asking(CommandLine::Mode mode) {
    CommandLine line;
    line.Wanted = mode;
    return line;
}

CommandLine Refuse(QString error) {
    CommandLine line = Asking(CommandLine::Mode::Refused);
    line.Error = std::move(error);
    return line;
}

} // namespace

CommandLine ParseCommandLine(const QStringList& given) {
    QCommandLineParser parser;
    const Options options;
    Describe(parser, options);
    const Arguments arguments = ReadArguments(given, options);
    if (!arguments.Fault.isEmpty()) {
        return Refuse(arguments.Fault);
    }
    if (!parser.parse(arguments.Parsed)) {
        return Refuse(AsOurs(parser.errorText()));
    }
    if (parser.isSet(options.Help)) {
        return Asking(CommandLine::Mode::Help);
    }
    if (parser.isSet(options.Version)) {
        return Asking(CommandLine::Mode::Version);
    }
    // The one lesson: beside the options, or after --batch= and the like.
    const QStringList lessons = arguments.Lessons + parser.positionalArguments();
    if (lessons.size() > 1) {
        return Refuse(
            QStringLiteral("лишний аргумент «%1»: ожидался один урок").arg(lessons.constLast()));
    }
    const bool hasLesson = !lessons.isEmpty();
    const QString lesson = lessons.value(0);
    const bool compare = parser.isSet(options.Compare);
    const bool batch = parser.isSet(options.Batch);
    const bool exercise = parser.isSet(options.Exercise);
    const bool diagram = parser.isSet(options.Diagram);
    if (compare &&
        (exercise || diagram || parser.isSet(options.Record) || parser.isSet(options.Play))) {
        return Refuse(QStringLiteral("--compare работает без окна и не сочетается с --record, "
                                     "--play, --exercise и --diagram"));
    }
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
    if (!batch && !compare && parser.isSet(options.Format)) {
        return Refuse(QStringLiteral("--format действует только вместе с --batch или --compare"));
    }
    // A lesson with no other mode is played, as the menu entry plays a file;
    // with --diagram alone it is carried out at once.
    const bool play =
        !batch && !compare && !exercise && (parser.isSet(options.Play) || (hasLesson && !diagram));
    if (!play && parser.isSet(options.Pace)) {
        return Refuse(QStringLiteral("--pace действует только вместе с --play"));
    }
    // "--compare LESSON" takes the lesson for the protocols: that is the fault.
    CommandLine line;
    QString fault;
    if (compare && !ReadCompared(parser.value(options.Compare), line, fault)) {
        return Refuse(fault);
    }
    if ((batch || compare) && !hasLesson) {
        return Refuse((compare ? QStringLiteral("--compare") : QStringLiteral("--batch")) +
                      QStringLiteral(": ожидался урок: имя файла или «-» для стандартного "
                                     "ввода"));
    }
    if (hasLesson && lesson.isEmpty()) {
        return Refuse(QStringLiteral("ожидалось имя файла урока, найдена пустая строка"));
    }
    if (parser.isSet(options.Record) && parser.value(options.Record).isEmpty()) {
        return Refuse(QStringLiteral("--record: ожидалось имя файла"));
    }
    if (parser.isSet(options.Protocol)) {
        line.Protocol = ReadProtocol(parser.value(options.Protocol));
        if (line.Protocol == 0) {
            return Refuse(
                QStringLiteral("--protocol: неизвестный протокол «%1»: ожидался %2")
                    .arg(parser.value(options.Protocol), ProtocolWords(QStringLiteral(" или "))));
        }
    }
    const QString format = parser.value(options.Format);
    if (format == QLatin1String("json")) {
        line.Format = BatchFormat::Json;
    } else if (format != QLatin1String("text")) {
        return Refuse(
            QStringLiteral("неизвестный формат «%1»: ожидался text или json").arg(format));
    }
    const QString pace = parser.value(options.Pace);
    if (!ReadPace(pace, line.PaceSeconds)) {
        return Refuse(
            QStringLiteral("--pace: ожидалось число секунд от 0 до 3600, найдено «%1»").arg(pace));
    }
    line.Wanted = compare ? CommandLine::Mode::Compare
                  : batch ? CommandLine::Mode::Batch
                          : CommandLine::Mode::Window;
    line.Lesson = batch || compare ? lesson : QString();
    line.Record = parser.value(options.Record);
    // --play alone, as a launcher runs the menu entry with no file, opens the window alone.
    line.Play = play ? lesson : QString();
    line.Exercise = exercise;
    line.ExerciseLesson = exercise ? lesson : QString();
    line.Diagram = diagram;
    line.DiagramLesson = diagram && !exercise && !play && !batch ? lesson : QString();
    return line;
}

QString UsageHint() {
    return QStringLiteral("Подробнее: mesi-simulator --help");
}

QString HelpText() {
    QCommandLineParser parser;
    const Options options;
    Describe(parser, options);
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
