#include "GomuluTarayiciYukleyici.h"

#include "GomuluTarayici.h"
#include "platform/Deployment.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QtDebug>

namespace {
const char *const eklentiAdi = "libparvela_odeme_tarayicisi.so";

struct Durum
{
    bool denendi = false;
    GomuluTarayiciYapici *yapici = nullptr;
};

Durum &durum()
{
    static Durum d;
    return d;
}

GomuluTarayiciYapici *yukle()
{
    for (const QString &dizin : GomuluTarayiciYukleyici::dizinler()) {
        const QString yol = QDir(dizin).filePath(QString::fromLatin1(eklentiAdi));
        if (!QFile::exists(yol))
            continue;
        // The loader stays loaded for the rest of the run: the views it made use its code.
        auto *yukleyici = new QPluginLoader(yol, qApp);
        if (auto *yapici = qobject_cast<GomuluTarayiciYapici *>(yukleyici->instance()))
            return yapici;
        qWarning().noquote() << "Gömülü tarayıcı yüklenemedi:" << yukleyici->errorString();
    }
    return nullptr;
}
} // namespace

namespace GomuluTarayiciYukleyici {

QStringList dizinler()
{
    return platform::Deployment::pluginFolders();
}

GomuluTarayiciYapici *yapici()
{
    Durum &d = durum();
    if (!d.denendi) {
        d.denendi = true;
        d.yapici = yukle();
    }
    return d.yapici;
}

bool denendi()
{
    return durum().denendi;
}

} // namespace GomuluTarayiciYukleyici
