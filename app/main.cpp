#include "ProgramBaslangici.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The embedded browser of the payment tab shares its GL contexts; Qt wants this said first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Ties the windows to the installed menu entry (and its icon) under Wayland as under X11.
    QGuiApplication::setDesktopFileName(QStringLiteral("tr.com.parvela.siparis"));
    ProgramBaslangici::uygula(app);
    TForm1 form;
    form.FormCreate();
    return app.exec();
}
