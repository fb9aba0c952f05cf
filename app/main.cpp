#include "IstemciYukleyici.h"
#include "ProgramBaslangici.h"
#include "platform/FontWarmup.h"
#include "signin/Tgirisform.h"

#include <QApplication>

int main(int argc, char **argv)
{
    platform::FontWarmup yaziAyarlari;
    // The embedded browser of the payment tab shares its GL contexts; Qt wants this said first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Ties the windows to the installed menu entry (and its icon) under Wayland as under X11.
    QGuiApplication::setDesktopFileName(QStringLiteral("tr.com.parvela.siparis"));
    ProgramBaslangici::uygula(app);
    yaziAyarlari.wait();
    // The login window comes first; the rest of the client loads behind it and takes it over.
    auto *giris = new Tgirisform(nullptr);
    giris->setModal(true);
    IstemciYukleyici::ilkBoyamadanSonraYukle(giris);
    giris->show();
    return app.exec();
}
