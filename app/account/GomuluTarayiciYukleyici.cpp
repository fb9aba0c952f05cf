#include "GomuluTarayiciYukleyici.h"

#include "GomuluTarayici.h"
#include "platform/Deployment.h"

#include <QCoreApplication>
#include <QDir>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QSurfaceFormat>
#include <QtDebug>

#if QT_CONFIG(opengl)
QT_BEGIN_NAMESPACE
// Exported by Qt GUI for the engine and Qt's own modules; not in a public header.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE
#endif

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

// The engine shares its GL textures with the windows through Qt's global share context, which
// Qt makes at start only under Qt::AA_ShareOpenGLContexts. The program does not set that (it
// would open the GL driver before the login window), so the context is made here, as Qt would
// have made it, before the engine is loaded.
void paylasilanGlBaglaminiKur()
{
#if QT_CONFIG(opengl)
    if (QOpenGLContext::globalShareContext())
        return;
    auto *baglam = new QOpenGLContext(qApp);
    baglam->setFormat(QSurfaceFormat::defaultFormat());
    baglam->create();
    qt_gl_set_global_share_context(baglam);
#endif
}

GomuluTarayiciYapici *yukle()
{
    paylasilanGlBaglaminiKur();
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
