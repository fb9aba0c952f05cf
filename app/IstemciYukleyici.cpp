#include "IstemciYukleyici.h"

#include "IstemciModulu.h"
#include "identity/MesajGoster.h"
#include "platform/Deployment.h"
#include "platform/ProcessEnd.h"
#include "signin/Tgirisform.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLibrary>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

struct Yukleme
{
    IstemciModulu::Baslat baslat = nullptr;
    QString hata;
};

// On the worker thread, once. The library stays loaded for the rest of the run: the windows it
// makes run its code.
Yukleme moduluYukle()
{
    static QLibrary *const kutuphane = new QLibrary;
    Yukleme sonuc;
    for (const QString &dizin : platform::Deployment::pluginFolders()) {
        const QString yol = QDir(dizin).filePath(QString::fromLatin1(IstemciModulu::dosyaAdi));
        if (!QFile::exists(yol))
            continue;
        kutuphane->setFileName(yol);
        if (kutuphane->load())
            sonuc.baslat = reinterpret_cast<IstemciModulu::Baslat>(kutuphane->resolve(IstemciModulu::baslatAdi));
        if (!sonuc.baslat)
            sonuc.hata = kutuphane->errorString();
        return sonuc;
    }
    sonuc.hata = QStringLiteral("%1 bulunamadı.").arg(QString::fromLatin1(IstemciModulu::dosyaAdi));
    return sonuc;
}

void teslimEt(const QPointer<Tgirisform> &giris, const Yukleme &yukleme)
{
    if (!yukleme.baslat) {
        MesajGoster(QStringLiteral("Program dosyaları eksik ya da bozuk; program yeniden kurulmalı.\n%1").arg(yukleme.hata),
                    mesaj::Hata, mesaj::SetTamam, mesaj::DugmeTamam);
        platform::endProcess(1);
        return;
    }
    if (giris)
        yukleme.baslat(giris);
}

void yuklemeyiBaslat(QPointer<Tgirisform> giris)
{
    QThread *is = QThread::create([giris] {
        const Yukleme yukleme = moduluYukle();
        QMetaObject::invokeMethod(
            qApp, [giris, yukleme] { teslimEt(giris, yukleme); }, Qt::QueuedConnection);
    });
    QObject::connect(is, &QThread::finished, is, &QObject::deleteLater);
    is->start();
}

// Starts the load once the first paint of the window has been handled, or half a second after
// the watch began if the window was not painted by then (a window started hidden or on another
// desktop is painted only when it is looked at; the user must find it working then).
class IlkBoyamaBekcisi : public QObject
{
public:
    explicit IlkBoyamaBekcisi(Tgirisform *giris) : QObject(giris), m_giris(giris)
    {
        giris->installEventFilter(this);
        QTimer::singleShot(500, this, [this] { baslat(); });
    }

    bool eventFilter(QObject *nesne, QEvent *olay) override
    {
        if (nesne == m_giris && olay->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { baslat(); });
        return false;
    }

private:
    void baslat()
    {
        if (m_basladi)
            return;
        m_basladi = true;
        m_giris->removeEventFilter(this);
        yuklemeyiBaslat(m_giris);
        deleteLater();
    }

    Tgirisform *m_giris;
    bool m_basladi = false;
};

} // namespace

namespace IstemciYukleyici {

void ilkBoyamadanSonraYukle(Tgirisform *giris)
{
    new IlkBoyamaBekcisi(giris);
}

} // namespace IstemciYukleyici
