#include "form1.h"
#include "window_behaviours.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    LoadQtRussian(application);
    // The window's class, which the menu entry's StartupWMClass names, whatever
    // the name the program was started by; desktop shells match the window to
    // its menu entry and icon by these.
    QCoreApplication::setApplicationName(QStringLiteral("mesi-simulator"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mesi_simulator.simulator"));
    TForm1 window;
    window.show();
    return QApplication::exec();
}
