// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's command line: what it asks for, read by Qt's parser. With no
// arguments the window opens as it always has.
#pragma once

#include "batch_report.h"

#include "protocol.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// Exit statuses beyond the batch run's: the usage refused.
inline constexpr int UsageRefused = 2;

struct CommandLine {
    enum class Mode : std::uint8_t {
        Window,  // the window; --record, --play, --exercise and --diagram may go with it
        Batch,   // --batch LESSON: no window
        Compare, // --compare=P,P... LESSON: no window
        Variant, // --variant=SEED TEMPLATE, or --student=ID --salt=WORD TEMPLATE: no window
        Grades,  // --grades=TEMPLATE FILE... or FOLDER: no window
        Moodle,  // --moodle=N TEMPLATE: no window
        Help,    // --help
        Version, // --version
        Refused, // an unknown option, a bad value or options that cannot go together
        // --pictures=FOLDER LESSON: the diagram of every step, no window
        Pictures,
    };
    Mode Wanted = Mode::Window;
    QString Lesson; // the batch run's, the comparison's or the pictures' lesson ("-": stdin)
    BatchFormat Format = BatchFormat::Text;
    std::uint8_t Protocol = 0; // --protocol (protocol.h); 0 when not given
    // --compare's protocols, in the order given, each once.
    std::array<std::uint8_t, ProtocolCount> Compared{};
    std::uint8_t ComparedCount = 0;
    QString Record;           // --record FILE; empty when not asked
    QString Play;             // the lesson to play (LESSON or --play LESSON); empty: none
    bool Exercise = false;    // --exercise [LESSON]: the exercise window beside the main one
    QString ExerciseLesson;   // its lesson; empty for the built-in exercises
    bool Diagram = false;     // --diagram [LESSON]: the state diagram beside the main window
    QString DiagramLesson;    // a lesson carried out at once into its timeline; may be empty
    double PaceSeconds = 1.5; // --pace
    // A template's variant: by --variant's seed, or by the student's id and
    // the course's salt (--student, --salt), which then also name the student.
    std::uint32_t Seed = 0;
    bool SeedGiven = false; // by --variant or --student; with --exercise its template's variant
    QString Student;
    QString Salt;
    std::uint32_t Questions = 0; // --moodle's
    QString GradesTemplate;      // --grades's template
    QStringList Graded;          // its answer files and folders, as given
    QString Error;               // for Refused: why, in Russian

    QString Pictures; // --pictures FOLDER: made with a picture of every step
    // --arrows: which the pictures draw.
    enum class Arrows : std::uint8_t { All, Own, Others, Step };
    Arrows PictureArrows = Arrows::All;

    // Whether the mode needs a screen (and so a QApplication).
    bool NeedsWindow() const { return Wanted == Mode::Window; }
};

// Reads the arguments, the program's name first. Qt's own window options
// (-platform, -style, ...) are known to it and left to Qt.
CommandLine ParseCommandLine(const QStringList& arguments);

// The usage and every option, for --help; needs the application object,
// whose name and Qt's Russian texts it uses.
QString HelpText();

// The line after a refusal that points to --help.
QString UsageHint();

// The name, version, copyright and licence, for --version.
QString VersionText();
