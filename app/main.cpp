#include "embedded_font.h"
#include "form1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Lets desktop shells match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.mesi_simulator.simulator"));
    RegisterEmbeddedFont();
    TForm1 window;
    window.show();
    return QApplication::exec();
}
