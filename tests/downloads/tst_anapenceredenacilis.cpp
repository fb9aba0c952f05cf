#include "AnaPencereGirisi.h"
#include "../signin/TestOrtami.h"
#include "DemoDataGenerator.h"
#include "ModaldaCalistir.h"
#include "ServerFixture.h"
#include "StoreDb.h"
#include "StoreStatement.h"
#include "Store.h"

#include "app/ProgramBaslangici.h"
#include "app/TForm1.h"
#include "app/account/DosyalarSayfasi.h"
#include "downloads/Tmailform.h"
#include "identity/WorkstationIdentity.h"
#include "signin/Tgirisform.h"
#include "widgets/CountedTabWidget.h"

#include <QDesktopServices>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {
// Records what the desktop was asked to open instead of opening it.
class Acilanlar : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> adresler;
public Q_SLOTS:
    void ac(const QUrl &adres) { adresler.append(adres); }
};
} // namespace

// The main window opens the document download from the "Dosyalar" tab and the mail window from
// its menu, each on the signed-in connection, against the reference server.
class TestAnaPenceredenAcilis : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_sunucu;
    std::unique_ptr<TestOrtami> m_ortam;
    std::unique_ptr<TForm1> m_form;
    Acilanlar m_acilanlar;

    void girisYap()
    {
        m_form = anaPencereyeGir(*m_sunucu, QStringLiteral("BAYI"), ServerFixture::password(QStringLiteral("BAYI")));
        QVERIFY(m_form->baslangicBitti());
    }

    QAction *menuOgesi(const QString &metin) const
    {
        for (QAction *a : m_form->genelMenu()->actions()) {
            if (a->text() == metin)
                return a;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        ProgramBaslangici::uygula(*qApp);
        m_sunucu = anaPencereSunucusu(200, 4);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_acilanlar, "ac");
        m_ortam = std::make_unique<TestOrtami>();
        girisYap();
        QVERIFY(m_form && m_form->isVisible());
    }

    void cleanupTestCase()
    {
        m_form.reset();
        platform::Task::waitForAll();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        m_ortam.reset();
    }

    void init() { m_ortam->temizle(); }

    // "Evet" to the question of the "Dosyalar" tab downloads the document onto the desktop,
    // opens it and closes the window.
    void dosyalarBelgeyiIndirir()
    {
        DosyalarSayfasi *sayfa = m_form->dosyalar();
        QSignalSpy yuklendi(sayfa, &HesapListesiSayfasi::yuklemeBitti);
        m_form->sekmeler()->setCurrentIndex(TForm1::Dosyalar);
        QVERIFY(yuklendi.count() > 0 || yuklendi.wait(30000));
        QVERIFY(sayfa->tablo().rowCount() > 0);
        const int sirano = sayfa->tablo().value(0, QStringLiteral("SIRANO")).toInt();
        StoreStatement q = m_sunucu->db().prepare("SELECT dosyaadi, icerik FROM dosya WHERE sirano = ?");
        q.bind(1, sirano);
        QVERIFY(q.step());
        const QString hedef = m_ortam->ev() + QStringLiteral("/Desktop/") + q.text(0);
        const QByteArray icerik = q.blob(1);

        // The window downloads, opens the file and closes by itself, so indir() returns.
        sayfa->indir(0);
        QCOMPARE(m_ortam->mesajlar.size(), 1);
        QCOMPARE(m_ortam->mesajlar.first().first, mesaj::Soru);
        QCOMPARE(m_acilanlar.adresler, QList<QUrl>{QUrl::fromLocalFile(hedef)});
        QFile dosya(hedef);
        QVERIFY(dosya.open(QIODevice::ReadOnly));
        QCOMPARE(dosya.readAll(), icerik);
        QVERIFY(m_ortam->hatalar.isEmpty());
    }

    // "Mail Gönder" opens the mail window modally over the main window; its mail reaches the
    // server's outbox.
    void menudenMailGonderilir()
    {
        QAction *mail = menuOgesi(QStringLiteral("Mail Gönder"));
        QVERIFY(mail);
        QVERIFY(mail->isEnabled());
        bool acildi = false;
        modaldaCalistir<Tmailform>([&](Tmailform &p) {
            acildi = true;
            QCOMPARE(p.parentWidget(), m_form.get());
            QVERIFY(p.isModal());
            p.baslik()->setText(QStringLiteral("Menüden"));
            p.konu()->setPlainText(QStringLiteral("Merhaba"));
            p.Button2()->click();
            QTRY_VERIFY_WITH_TIMEOUT(p.Button2()->isEnabled(), 20000);
            p.Button1()->click();
        });
        mail->trigger();
        QVERIFY(acildi);
        QCOMPARE(m_ortam->metinler(), QStringList{QStringLiteral("Mail Gönderildi !")});
        StoreStatement q = m_sunucu->db().prepare("SELECT konu FROM giden_kutusu WHERE tur = 'MailGonserCariNormal'");
        QVERIFY(q.step());
        QCOMPARE(q.text(0), QStringLiteral("Menüden"));
    }
};

QTEST_MAIN(TestAnaPenceredenAcilis)
#include "tst_anapenceredenacilis.moc"
