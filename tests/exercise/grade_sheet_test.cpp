// SPDX-FileCopyrightText: 2026 The MESI simulator authors
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A class's answers to variants of one template, done in the exercise window
// and saved, then graded: the sheet Moodle imports, the answers changed by
// hand graded 0, and answers to another template refusing the sheet.
#include "exercise_driver.h"

#include "grade_sheet.h"
#include "variant_run.h"
#include "variant_seed.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>

namespace {

// In a browser page, where a test sees no source folder, no file dialog and
// no drop-down window of its own.
#ifdef Q_OS_WASM
constexpr bool InBrowser = true;
#else
constexpr bool InBrowser = false;
#endif

const QString Template = QStringLiteral(MESI_EXAMPLES_DIR "/templates/moesi.template");
// The same salt goes into StudentSeed when a variant is practised and into WriteGradeSheet when it
// is graded, so the seeds the tests expect and those of the grader come from one value.
const std::string Salt = "осень-2026";

// What one grading run returned and wrote. Status stays -1, with the grader never called, when
// either output file could not be opened.
struct Graded {
    int Status;
    QString Out;
    QString Err;
};

// WriteGradeSheet writes to C streams, so its sheet and its messages go to two files named after
// `beside` and are read back as text. Opening with "wb" empties an earlier file, so each call
// needs a `beside` of its own.
Graded Grade(const QString& templatePath, const std::vector<std::string>& files,
             const QString& beside) {
    const QByteArray outPath = (beside + QStringLiteral(".csv")).toLocal8Bit();
    const QByteArray errPath = (beside + QStringLiteral(".err")).toLocal8Bit();
    std::FILE* out = std::fopen(outPath.constData(), "wb");
    std::FILE* err = std::fopen(errPath.constData(), "wb");
    Graded graded{-1, {}, {}};
    if (out != nullptr && err != nullptr) {
        graded.Status = WriteGradeSheet(templatePath.toStdString(), files, Salt, out, err);
    }
    // Closing flushes what the streams still buffer; read before this, the files could come back
    // short. A stream that failed to open is null, which fclose does not accept.
    for (std::FILE* file : {out, err}) {
        if (file != nullptr) {
            std::fclose(file);
        }
    }
    QFile outFile(QString::fromLocal8Bit(outPath));
    QFile errFile(QString::fromLocal8Bit(errPath));
    if (outFile.open(QIODevice::ReadOnly) && errFile.open(QIODevice::ReadOnly)) {
        graded.Out = QString::fromUtf8(outFile.readAll());
        graded.Err = QString::fromUtf8(errFile.readAll());
    }
    return graded;
}

// "M S - - y" for the driver's ChooseByMouse, with the first asked step's own
// state turned wrong when `wrongFirst`.
QString Choices(Prediction answer, std::uint8_t processor, bool wrong) {
    // Processors are numbered from 1 and States from 0. The answer is a copy, so the caller's
    // right answers stay right.
    if (wrong) {
        std::uint8_t& own = answer.States[processor - 1];
        // Sure to differ from the right state: an empty one becomes Shared, any other becomes
        // empty. Processor 1's "M - - - n" turns into "- - - - n".
        own = own == csEmpty ? csShared : csEmpty;
    }
    QStringList words;
    for (const std::uint8_t state : answer.States) {
        words << (state == csEmpty ? QStringLiteral("-") : QString::fromUtf8(StateLetter(state)));
    }
    words << (answer.WriteBack == 1 ? QStringLiteral("y") : QStringLiteral("n"));
    return words.join(' ');
}

} // namespace

class GradeSheetTest : public QObject {
    Q_OBJECT

    ExerciseFixture fixture;
    // One folder for the whole run, not one for each test, so the tests must save under different
    // names or they overwrite each other's answers.
    QTemporaryDir folder;

    // The student's variant done in the window, every step answered (the
    // first one wrong when asked), and saved under the student's id.
    QString Practise(const QString& id, const QString& name, bool wrongFirst,
                     const QString& saved = {}) {
        Lesson lesson;
        AnswerMarks marks;
        std::string title;
        std::string message;
        // The variant depends on the salt and the id alone: practising again under the same id
        // gives the same steps, which the edited file's test relies on.
        const std::uint32_t seed = StudentSeed(Salt, id.toStdString());
        // Any failure here or below returns an empty path, which the callers check before they
        // grade.
        if (!ReadVariantLesson(Template.toStdString(), seed, 0, lesson, marks, title, message)) {
            qWarning("%s", message.c_str());
            return {};
        }
        // Set after the template is read, which fills the marks, and before PractiseVariant takes
        // them to the window.
        marks.Id = id.toStdString();
        marks.Student = name.toStdString();
        const std::vector<Prediction> right = RightAnswers(lesson);
        ExerciseWindow& window = *fixture.Window;
        window.PractiseVariant(lesson, QString::fromStdString(title), marks);
        bool firstAsked = true;
        // One right answer for each step of the lesson, asked or not, so `i` counts both lists.
        for (std::size_t i = 0; i < right.size(); ++i) {
            // A step is checked once it has been drawn: the main window may
            // still be showing the last variant's transfers.
            for (int tick = 0; tick < 400 && !window.CheckButton->isEnabled(); ++tick) {
                // Events let the window draw the step, and the timer's handler is called by hand
                // to move the main window's transfers on. The 400 rounds keep a button that never
                // comes back from hanging the test.
                QCoreApplication::processEvents();
                fixture.Form->Timer1Timer();
            }
            const LessonStep step = window.Current().Steps[i].Step;
            // A step that is not asked gets no choices but is still checked and passed, and it
            // does not use up the one wrong answer.
            if (IsAsked(step)) {
                ChooseByMouse(window, Choices(right[i], step.Processor, wrongFirst && firstAsked));
                firstAsked = false;
            }
            QTest::mouseClick(window.CheckButton, Qt::LeftButton);
            if (!TickUntilMarked(fixture)) {
                return {};
            }
            QTest::mouseClick(window.NextButton, Qt::LeftButton);
        }
        // `saved` gives the file another name, so a second run by the same student does not
        // overwrite the first.
        const QString path =
            folder.filePath((saved.isEmpty() ? id : saved) + QStringLiteral(".mesi"));
        return window.SaveTo(path) ? path : QString();
    }

  private slots:
    void initTestCase() {
        if (InBrowser) {
            // A skip in initTestCase skips every test of the class. As the condition is a constant
            // and not an #if, the tests are still compiled for the browser.
            QSKIP("a browser page sees no folder of the source, and saves by its download");
        }
    }
    void init() { QVERIFY(OpenExercise(fixture)); }
    void cleanup() {
        fixture.Window.reset();
        fixture.Form.reset();
    }

    void savedAnswersCarryTheStudentAndTheVariant() {
        const QString path = Practise(QStringLiteral("17"), QStringLiteral("Иванова Анна"), false);
        QVERIFY(!path.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The three lines must stand together in this order; the leading line break makes the
        // first of them start its line.
        QVERIFY2(text.contains(QStringLiteral("\n# студент: Иванова Анна\n# номер студента: 17\n"
                                              "# шаблон: MOESI: владелец отвечает на промах\n")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\n# вариант: %1\n").arg(StudentSeed(Salt, "17"))));
        QVERIFY(text.contains(QStringLiteral("\n# контроль: ")));
    }

    void aClassIsGradedAndTheEditedFileGetsNothing() {
        const QString right =
            Practise(QStringLiteral("2026-01"), QStringLiteral("Петров, Иван"), false);
        const QString wrong =
            Practise(QStringLiteral("2026-02"), QStringLiteral("Сидорова Мария"), true);
        // Answered wrong at first, so the control line saved here belongs to the wrong answers.
        const QString edited =
            Practise(QStringLiteral("2026-03"), QStringLiteral("Козлов Олег"), true);
        QVERIFY(!right.isEmpty() && !wrong.isEmpty() && !edited.isEmpty());
        // The wrong answer made right in an editor.
        QFile file(edited);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QString text = QString::fromUtf8(file.readAll());
        const QString seeded = Practise(QStringLiteral("2026-03"), QStringLiteral("Козлов Олег"),
                                        false, QStringLiteral("right-3"));
        QFile rightFile(seeded);
        QVERIFY(rightFile.open(QIODevice::ReadOnly));
        QString fixedText = QString::fromUtf8(rightFile.readAll());
        // The right answers take over the control line of the wrong ones: all of the first file
        // from that line to its end replaces the line in the second. The two runs share a variant,
        // so only the answers disagree with the control.
        fixedText.replace(QRegularExpression(QStringLiteral("# контроль: [0-9a-f]+\n")),
                          text.mid(text.indexOf(QStringLiteral("# контроль: "))));
        // Reading left the position at the end; cutting the file to nothing brings it back to the
        // start for the write.
        file.resize(0);
        file.write(fixedText.toUtf8());
        file.close();
        QFile::remove(seeded);

        const Graded graded =
            Grade(Template, {right.toStdString(), wrong.toStdString(), edited.toStdString()},
                  folder.filePath(QStringLiteral("sheet")));
        QCOMPARE(graded.Status, GradesWithEdits);
        const QString title = QStringLiteral("MOESI: владелец отвечает на промах");
        const auto seed = [](const char* id) { return QString::number(StudentSeed(Salt, id)); };
        // Rows follow the order of the files passed. A name with a comma is quoted, one wrong step
        // of six gives 5/6 = 83.33, and the edited file gets 0 although its answers are now right.
        QCOMPARE(graded.Out,
                 QStringLiteral("Номер студента,Студент,Шаблон,Вариант,Верных шагов,Шагов,Оценка "
                                "в процентах\n") +
                     "2026-01,\"Петров, Иван\"," + title + "," + seed("2026-01") + ",6,6,100.00\n" +
                     "2026-02,Сидорова Мария," + title + "," + seed("2026-02") + ",5,6,83.33\n" +
                     "2026-03,Козлов Олег," + title + "," + seed("2026-03") + ",0,6,0.00\n");
        // The wrong answer in the teacher's words, the edit named.
        QVERIFY2(graded.Err.contains(QRegularExpression(
                     QStringLiteral("2026-02\\.mesi:\\d+: студент ответил block \\d+: "
                                    "[-MOESI ]+, верно block \\d+: [-MOESI ]+\n"))),
                 qPrintable(graded.Err));
        QVERIFY2(graded.Err.contains(QStringLiteral(
                     "2026-03.mesi: файл изменён вручную (строка «# контроль: …» не сходится с "
                     "остальным файлом): оценка 0\n")),
                 qPrintable(graded.Err));
    }

    void answersToAnotherTemplateRefuseTheSheet() {
        const QString answers = Practise(QStringLiteral("5"), QStringLiteral("Орлов Пётр"), false);
        QVERIFY(!answers.isEmpty());
        const QString other = QStringLiteral(MESI_EXAMPLES_DIR "/templates/mesi.template");
        const Graded graded =
            Grade(other, {answers.toStdString()}, folder.filePath(QStringLiteral("other")));
        QCOMPARE(graded.Status, GradesRefused);
        // A refusal leaves the sheet wholly empty, without even its heading row.
        QCOMPARE(graded.Out, QString());
        QVERIFY2(graded.Err.startsWith(answers + QStringLiteral(":6: ответы к другому шаблону "
                                                                "(«MOESI: владелец отвечает на "
                                                                "промах»), а не к ")),
                 qPrintable(graded.Err));
    }

    void theStudentIsAskedOnceWithTheIdGivenKept() {
        Lesson lesson;
        AnswerMarks marks;
        std::string title;
        std::string message;
        QVERIFY(ReadVariantLesson(Template.toStdString(), 1, 0, lesson, marks, title, message));
        // The id is given and the name is not, so the dialog has only the name left to ask.
        marks.Id = "2026-09";
        ExerciseWindow& window = *fixture.Window;
        window.PractiseVariant(lesson, QString::fromStdString(title), marks);
        bool idReadOnly = false;
        QString refusal;
        // AskStudent returns only once the dialog is done, so the clicks are queued first and run
        // from the dialog's own event loop. The locals captured by reference outlive it.
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = window.findChild<QDialog*>(QStringLiteral("StudentDialog"));
            QVERIFY(dialog != nullptr);
            auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            idReadOnly =
                dialog->findChild<QLineEdit*>(QStringLiteral("StudentIdEdit"))->isReadOnly();
            // The refused click must leave the dialog open, since the same pointers are used for
            // the second try.
            ok->click(); // no name yet: refused in the dialog
            refusal = dialog->findChild<QLabel*>(QStringLiteral("StudentFaultLabel"))->text();
            dialog->findChild<QLineEdit*>(QStringLiteral("StudentNameEdit"))
                ->setText(QStringLiteral("  Белова   Ольга "));
            ok->click();
        });
        QVERIFY(window.AskStudent());
        QVERIFY(idReadOnly);
        QCOMPARE(refusal, QStringLiteral("Укажите фамилию и имя."));
        // Typed as "  Белова   Ольга ", the name loses its outer spaces, and the run inside it
        // shrinks to one.
        QCOMPARE(window.Marks().Student, std::string("Белова Ольга"));
        QCOMPARE(window.Marks().Id, std::string("2026-09"));
    }
};

QTEST_MAIN(GradeSheetTest)
#include "grade_sheet_test.moc"
