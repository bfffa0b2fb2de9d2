#include "embedded_font.h"
#include "form1.h"
#include "page_window.h"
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
    RegisterEmbeddedFont();
    TForm1 window;
    KeepWindowInPage(window);
    // In a browser show() would stretch the window over the whole page; its
    // controls stand at fixed places, so that only adds blank space.
    // showNormal() gives the window its own size, place and frame there as on
    // the desktop, where the two are the same.
    window.showNormal();
    return QApplication::exec();
}
