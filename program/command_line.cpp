// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "command_line.h"

#include "version_notice.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLocale>

#include <cmath>

namespace {

constexpr double LongestPace = 3600;

struct Options {
    QCommandLineOption Batch{QStringLiteral("batch"),
                             QStringLiteral("Выполнить урок без окна и вывести каждый шаг, "
                                            "проверку ожиданий и статистику; «-» — "
                                            "стандартный ввод."),
                             QStringLiteral("УРОК")};
    QCommandLineOption Format{QStringLiteral("format"),
                              QStringLiteral("Формат вывода --batch: text (по умолчанию) или "
                                             "json."),
                              QStringLiteral("ФОРМАТ"), QStringLiteral("text")};
    QCommandLineOption Record{QStringLiteral("record"),
                              QStringLiteral("Открыть окно и записывать в новый ФАЙЛ каждую "
                                             "выполненную операцию с ожидаемым состоянием "
                                             "кэшей."),
                              QStringLiteral("ФАЙЛ")};
    QCommandLineOption Play{QStringLiteral("play"),
                            QStringLiteral("Открыть окно и показать урок: выполнить его шаги "
                                           "так, как их выполнил бы студент."),
                            QStringLiteral("УРОК")};
    QCommandLineOption Pace{QStringLiteral("pace"),
                            QStringLiteral("Пауза между шагами --play в секундах (по "
                                           "умолчанию 1.5)."),
                            QStringLiteral("СЕКУНДЫ"), QStringLiteral("1.5")};
    QCommandLineOption Exercise{QStringLiteral("exercise"),
                                QStringLiteral("Открыть рядом с окном упражнение: предсказывать "
                                               "шаги урока УРОК (без него — одного из встроенных) "
                                               "и проверять себя.")};
    QCommandLineOption Diagram{QStringLiteral("diagram"),
                               QStringLiteral("Открыть рядом с окном диаграмму состояний: "
                                              "стрелки каждого шага и ленту всех шагов, к "
                                              "которым можно вернуться. С уроком УРОК его шаги "
                                              "сразу выполняются в окне, и лента начинается с "
                                              "них.")};
    QCommandLineOption Help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Показать эту справку и выйти.")};
    QCommandLineOption Version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Показать версию и лицензию и выйти.")};
};

// The options QGuiApplication and QApplication take for themselves; the
// window's parse never sees them, Qt having removed them.
void AddQtOptions(QCommandLineParser& parser) {
    const char* const valued[] = {
        "platform",    "platformpluginpath", "platformtheme", "plugin",       "qwindowgeometry",
        "qwindowicon", "qwindowtitle",       "style",         "stylesheet",   "session",
        "display",     "geometry",           "title",         "qmljsdebugger"};
    const char* const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    for (const char* name : valued) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

void Describe(QCommandLineParser& parser, const Options& options) {
    parser.setApplicationDescription(
        QStringLiteral("Симулятор протокола когерентности кэшей MESI. Без параметров "
                       "открывает окно. Урок — текстовый файл *.mesi, по шагу в строке."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption* option :
         {&options.Help, &options.Version, &options.Batch, &options.Format, &options.Record,
          &options.Play, &options.Pace, &options.Exercise, &options.Diagram}) {
        parser.addOption(*option);
    }
    parser.addPositionalArgument(QStringLiteral("урок"),
                                 QStringLiteral("Урок для --exercise или --diagram."),
                                 QStringLiteral("[УРОК]"));
    AddQtOptions(parser);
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
    // The menu entry runs "--play %f", and a launcher given no file drops the
    // %f: a last --play without its lesson opens the window alone.
    QStringList arguments = given;
    if (arguments.size() > 1 && arguments.constLast() == QLatin1String("--play")) {
        arguments.removeLast();
    }
    if (!parser.parse(arguments)) {
        return Refuse(parser.errorText());
    }
    if (parser.isSet(options.Help)) {
        return Asking(CommandLine::Mode::Help);
    }
    if (parser.isSet(options.Version)) {
        return Asking(CommandLine::Mode::Version);
    }
    // --exercise, or else --diagram, takes its lesson, if any, as the one
    // argument beside the options.
    const bool exercise = parser.isSet(options.Exercise);
    const bool diagram = parser.isSet(options.Diagram);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > (exercise || diagram ? 1 : 0)) {
        return Refuse(QStringLiteral("лишний аргумент «%1»: урок задаётся через --batch, "
                                     "--play, --exercise или --diagram")
                          .arg(positional.constLast()));
    }
    if (diagram && !exercise && !positional.isEmpty() && parser.isSet(options.Play)) {
        return Refuse(QStringLiteral("урок для --diagram не сочетается с --play: диаграмма "
                                     "покажет шаги, которые выполнит --play"));
    }
    if (exercise && (parser.isSet(options.Batch) || parser.isSet(options.Play))) {
        return Refuse(QStringLiteral("--exercise ведёт окно само и не сочетается с --batch и "
                                     "--play"));
    }
    CommandLine line;
    const bool batch = parser.isSet(options.Batch);
    if (batch && (parser.isSet(options.Record) || parser.isSet(options.Play) || diagram)) {
        return Refuse(QStringLiteral("--batch работает без окна и не сочетается с --record, "
                                     "--play и --diagram"));
    }
    if (!batch && parser.isSet(options.Format)) {
        return Refuse(QStringLiteral("--format задаёт вывод --batch и без него не нужен"));
    }
    if (!parser.isSet(options.Play) && parser.isSet(options.Pace)) {
        return Refuse(QStringLiteral("--pace задаёт паузу между шагами --play и без него не "
                                     "нужен"));
    }
    const QString format = parser.value(options.Format);
    if (format == QLatin1String("json")) {
        line.Format = BatchFormat::Json;
    } else if (format != QLatin1String("text")) {
        return Refuse(
            QStringLiteral("неизвестный формат «%1»: ожидался text или json").arg(format));
    }
    bool number = false;
    const QString pace = parser.value(options.Pace);
    line.PaceSeconds = QLocale::c().toDouble(pace, &number);
    if (!number || !std::isfinite(line.PaceSeconds) || line.PaceSeconds < 0 ||
        line.PaceSeconds > LongestPace) {
        return Refuse(
            QStringLiteral("--pace: ожидалось число секунд от 0 до 3600, найдено «%1»").arg(pace));
    }
    for (const QCommandLineOption* option : {&options.Batch, &options.Record, &options.Play}) {
        if (parser.isSet(*option) && parser.value(*option).isEmpty()) {
            return Refuse(
                QStringLiteral("--%1: ожидалось имя файла").arg(option->names().constFirst()));
        }
    }
    line.Wanted = batch ? CommandLine::Mode::Batch : CommandLine::Mode::Window;
    line.Lesson = parser.value(options.Batch);
    line.Record = parser.value(options.Record);
    line.Play = parser.value(options.Play);
    line.Exercise = exercise;
    line.ExerciseLesson = exercise ? positional.value(0) : QString();
    line.Diagram = diagram;
    line.DiagramLesson = diagram && !exercise ? positional.value(0) : QString();
    return line;
}

QString HelpText() {
    QCommandLineParser parser;
    const Options options;
    Describe(parser, options);
    return parser.helpText() +
           QStringLiteral("\nКоды выхода:\n"
                          "  0  урок выполнен, и все ожидания совпали\n"
                          "  1  какое-то ожидание не совпало\n"
                          "  2  урок, файл или параметры не приняты; ничего не выполнено\n"
                          "  3  запись сеанса (--record) остановлена: файл не удалось дописать\n");
}

QString VersionText() {
    return QString::fromUtf8(VersionNotice::Text);
}
