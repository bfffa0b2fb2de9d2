#include "embedded_font.h"
#include "exercise_start.h"
#include "exercise_window.h"
#include "form1.h"
#include "window_behaviours.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    LoadQtRussian(application);
    // The window's class, which the menu entry's StartupWMClass names, whatever
    // the name the program was started by; desktop shells match the window to
    // its menu entry and icon by these.
    QCoreApplication::setApplicationName(QStringLiteral("mesi-simulator"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mesi_simulator.simulator"));
    RegisterEmbeddedFont();
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype exerciseAt = arguments.indexOf(QStringLiteral("--exercise"));
    const QString lessonPath = exerciseAt > 0 ? arguments.value(exerciseAt + 1) : QString();
    Lesson lesson;
    QString error;
    if (!lessonPath.isEmpty() && !ReadExerciseLesson(lessonPath, lesson, error)) {
        std::fputs(qPrintable(error + QLatin1Char('\n')), stderr);
        return 2;
    }
    TForm1 window;
    // In a browser show() would stretch the window over the whole page; its
    // controls stand at fixed places, so that only adds blank space.
    // showNormal() gives the window its own size, place and frame there as on
    // the desktop, where the two are the same.
    window.showNormal();
    std::unique_ptr<ExerciseWindow> exercise;
    if (exerciseAt > 0) {
        exercise = OpenExercise(window, lessonPath, lesson);
    }
    return QApplication::exec();
}
