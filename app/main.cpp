#include "embedded_font.h"
#include "form1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Lets desktop shells match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mesi_simulator.simulator"));
    RegisterEmbeddedFont();
    TForm1 window;
    // In a browser show() would stretch the window over the whole page; its
    // controls stand at fixed places, so that only adds blank space.
    // showNormal() gives the window its own size, place and frame there as on
    // the desktop, where the two are the same.
    window.showNormal();
    return QApplication::exec();
}
