#include "IstemciYukleyici.h"
#include "ProgramBaslangici.h"
#include "platform/FontWarmup.h"
#include "platform/MemoryReuse.h"
#include "signin/Tgirisform.h"

#include <QApplication>

int main(int argc, char **argv)
{
    platform::keepFreedMemoryForReuse();
    platform::FontWarmup yaziAyarlari;
    // Qt::AA_ShareOpenGLContexts is not set: it would make the application open the GL driver
    // and a context before the login window. The payment tab's browser, the one user of GL,
    // makes the shared context itself before its engine loads (GomuluTarayiciYukleyici).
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
