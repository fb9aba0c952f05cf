/*
 * Tests the mail window against a reference server whose outbox table records every mail that
 * arrives. Each test opens a window over a DSConnection, types a subject and body with simulated
 * keys, presses "Gönder" and then checks two things: the messages TestOrtami recorded, and the
 * outbox rows read back by gidenler(). initTestCase builds the environment, the server, a shared
 * connection and the dealer login once. init empties the recorded messages and the outbox before
 * each test, and cleanup waits for background tasks so that no send outlives its test. The file
 * also checks how box lines become comma text, and the window's labels and tab order.
 */
#include "../signin/TestOrtami.h"
#include "ServerFixture.h"
#include "StoreDb.h"
#include "StoreStatement.h"
#include "Store.h"

#include "downloads/Tmailform.h"
#include "downloads/VirgulluMetin.h"
#include "identity/WorkstationIdentity.h"
#include "remote/DSConnection.h"

#include <QAccessible>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
// The exact texts the window reports, compared word for word with what TestOrtami records.
const QString Gonderildi = QStringLiteral("Mail Gönderildi !");
const QString Gonderilemedi = QStringLiteral("Mail Göndermede Hata\nLütfen Tekrar Deneyin !");
const QString BaglantiMesaji = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// Saves a picture of the widget under the build directory's "screenshots" folder, creating the
// folder first.
void resimKaydet(QWidget *w, const QString &ad)
{
    const QString klasor = qEnvironmentVariable("PARVELA_TEST_BUILD_DIR") + QStringLiteral("/screenshots");
    QDir().mkpath(klasor);
    QVERIFY(w->grab().save(klasor + QLatin1Char('/') + ad));
}

// Types text key by key; also letters beyond Latin-1, which QTest::keyClicks cannot send.
void klavyeyleYaz(QWidget *w, const QString &metin)
{
    // Each character goes as its own key event, with Key_unknown and the character as text, so the
    // focused box inserts exactly that text.
    for (QChar c : metin)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// One outbox row: the subject, plus the mail's fields decoded from their JSON text.
struct GidenMail
{
    QString baslik;
    QJsonObject alanlar;
};
} // namespace

// The mail window against the reference server, which keeps each mail in its outbox.
class TestMailform : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestOrtami> m_ortam;
    std::unique_ptr<ServerFixture> m_sunucu;
    // Shared connection for most tests; gonderilemez makes its own so it can break it.
    std::unique_ptr<DSConnection> m_bag;
    // The dealer's login result, handed to every window that is opened.
    TSonucBilgisi m_bayi;

    // Shows and activates the window so focus checks see real keyboard focus; the caller owns the
    // returned window.
    std::unique_ptr<Tmailform> pencere(const DSConnection &bag)
    {
        std::unique_ptr<Tmailform> p(Tmailform::Ac(nullptr, bag, m_bayi));
        p->show();
        QApplication::setActiveWindow(p.get());
        return p;
    }

    // Only rows of this one mail type are kept, in arrival order; a row whose JSON does not parse
    // yields an empty object.
    QList<GidenMail> gidenler()
    {
        QList<GidenMail> liste;
        StoreStatement q = m_sunucu->db().prepare("SELECT tur, konu, alanlar FROM giden_kutusu ORDER BY sirano");
        while (q.step()) {
            if (q.text(0) == QLatin1String("MailGonserCariNormal"))
                liste.append({q.text(1), QJsonDocument::fromJson(q.text(2).toUtf8()).object()});
        }
        return liste;
    }

    // Types the subject, moves on with Tab and types the body, Enter between its lines.
    static void yaz(Tmailform &p, const QString &baslik, const QStringList &satirlar)
    {
        // Both boxes are cleared first, so a second mail from the same window replaces the texts
        // of the first.
        p.baslik()->clear();
        p.konu()->clear();
        p.baslik()->setFocus();
        klavyeyleYaz(p.baslik(), baslik);
        QTest::keyClick(p.baslik(), Qt::Key_Tab);
        // Proves Tab moved focus out of the subject rather than being typed into it.
        QCOMPARE(QApplication::focusWidget(), p.konu());
        for (qsizetype i = 0; i < satirlar.size(); ++i) {
            // Return goes only between lines, so {"a", "b"} becomes "a\nb" with no trailing line
            // break.
            if (i > 0)
                QTest::keyClick(p.konu(), Qt::Key_Return);
            klavyeyleYaz(p.konu(), satirlar.at(i));
        }
    }

    // The workstation's customer as the server hands it out.
    TMobilCariBilgisi cari()
    {
        // A fresh signed-in connection; a null answer gives an empty record, which gonderir
        // rejects through its CARIADI check.
        auto bag = m_sunucu->connect(QStringLiteral("BAYI"));
        TServerMethods1Client vekil(*bag);
        const TMobilCariBilgisi *c = vekil.MobilCariBilgisiGetir(0, BilgisayarIdAl());
        return c ? *c : TMobilCariBilgisi();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without the test database the whole case is skipped.
        QSKIP_WITHOUT_TEST_DATABASE();
        m_ortam = std::make_unique<TestOrtami>();
        m_sunucu = std::make_unique<ServerFixture>(20, 4);
        m_bag = m_sunucu->connect(QStringLiteral("BAYI"));
        // Closed at once; the tests still expect sends over it to reach the server.
        m_bag->close();
        m_bayi = m_sunucu->login(QStringLiteral("BAYI"));
    }

    void init()
    {
        m_ortam->temizle();
        // The outbox is emptied so each test counts only its own mails.
        m_sunucu->db().exec("DELETE FROM giden_kutusu");
    }

    void cleanup() { QVERIFY(platform::Task::waitForAll(30000)); }

    // Worked cases: lines join with commas, and a line holding a quote, comma or control character
    // is wrapped in quotes with inner quotes doubled. An empty line inside stays empty ("a,,b"), a
    // trailing line break adds nothing, a lone "\n" gives a single quoted empty field, and an
    // empty box gives empty text.
    void virgulluMetin_data()
    {
        QTest::addColumn<QString>("kutu");
        QTest::addColumn<QString>("metin");
        QTest::newRow("iki satır") << QStringLiteral("Merhaba\nSipariş durumu nedir?")
                                   << QStringLiteral("Merhaba,\"Sipariş durumu nedir?\"");
        QTest::newRow("tırnak ikilenir") << QStringLiteral("15\" jant") << QStringLiteral("\"15\"\" jant\"");
        QTest::newRow("virgül") << QStringLiteral("a,b") << QStringLiteral("\"a,b\"");
        QTest::newRow("denetim karakteri") << QStringLiteral("a\tb") << QStringLiteral("\"a\tb\"");
        QTest::newRow("boş satır olduğu gibi") << QStringLiteral("a\n\nb") << QStringLiteral("a,,b");
        QTest::newRow("sondaki satır sonu") << QStringLiteral("Merhaba\n") << QStringLiteral("Merhaba");
        QTest::newRow("tek boş satır") << QStringLiteral("\n") << QStringLiteral("\"\"");
        QTest::newRow("boş kutu") << QString() << QString();
    }

    void virgulluMetin()
    {
        QFETCH(QString, kutu);
        QFETCH(QString, metin);
        // The box text is first split into lines, and then those lines are joined.
        QCOMPARE(VirgulluMetin(KutuSatirlari(kutu)), metin);
    }

    void kontrol_data()
    {
        QTest::addColumn<QString>("baslik");
        QTest::addColumn<QString>("konu");
        QTest::addColumn<QString>("uyari");
        QTest::addColumn<bool>("baslikOdakta");
        // A subject of spaces counts as empty; the body is never reached, so only the subject
        // warning shows.
        QTest::newRow("boşluklu başlık") << QStringLiteral("   ") << QStringLiteral("Merhaba") << QStringLiteral("Lütfen Başlık Giriniz !") << true;
        QTest::newRow("boş başlık") << QString() << QString() << QStringLiteral("Lütfen Başlık Giriniz !") << true;
        QTest::newRow("boşluklu satırlar") << QStringLiteral("Sipariş") << QStringLiteral("  \n\t\n ") << QStringLiteral("Lütfen Konu Giriniz !") << false;
    }

    // A subject or a body of blanks is refused with its warning, the box selected for a fix;
    // nothing is sent.
    void kontrol()
    {
        QFETCH(QString, baslik);
        QFETCH(QString, konu);
        QFETCH(QString, uyari);
        QFETCH(bool, baslikOdakta);
        auto p = pencere(*m_bag);
        p->baslik()->setText(baslik);
        p->konu()->setPlainText(konu);
        // Button2 is "Gönder".
        QTest::mouseClick(p->Button2(), Qt::LeftButton);
        QCOMPARE(m_ortam->mesajlar, (QList<QPair<int, QString>>{{mesaj::Uyari, uyari}}));
        // The cast gives both branches one type, since a QLineEdit and a QPlainTextEdit share no
        // pointer type.
        QWidget *kutu = baslikOdakta ? static_cast<QWidget *>(p->baslik()) : p->konu();
        QCOMPARE(QApplication::focusWidget(), kutu);
        if (baslikOdakta)
            QCOMPARE(p->baslik()->selectedText(), baslik);
        else
            QCOMPARE(p->konu()->textCursor().selectedText().size(), konu.size());
        // After a refusal the button stays usable and no send is running.
        QVERIFY(p->Button2()->isEnabled());
        QVERIFY(!p->gonderiliyor());
        QVERIFY(gidenler().isEmpty());
    }

    // Typed from the keyboard and sent with it: the server gets the workstation's customer
    // data in the method's order and the body as comma text; a second mail from the same
    // window goes the same way.
    void gonderir()
    {
        auto p = pencere(*m_bag);
        QCOMPARE(QApplication::focusWidget(), p->baslik());
        yaz(*p, QStringLiteral("Sipariş"), {QStringLiteral("Merhaba"), QStringLiteral("Sipariş durumu nedir?")});
        resimKaydet(p.get(), QStringLiteral("mailform.png"));
        // Tab leaves the body (it writes no tab) and reaches "Gönder".
        QTest::keyClick(p->konu(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p->Button2());
        // Space presses the focused button, so the whole send is done from the keyboard.
        QTest::keyClick(p->Button2(), Qt::Key_Space);
        // The button stays disabled while the send runs and comes back once its result is known.
        QVERIFY(!p->Button2()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(p->Button2()->isEnabled(), 20000);
        QCOMPARE(m_ortam->mesajlar, (QList<QPair<int, QString>>{{mesaj::Bilgi, Gonderildi}}));

        QList<GidenMail> giden = gidenler();
        QCOMPARE(giden.size(), 1);
        const TMobilCariBilgisi c = cari();
        QVERIFY(!c.CARIADI.isEmpty());
        // The customer fields are expected as the server hands them out for this workstation;
        // kargoambar is expected empty, and konu is the body as comma text.
        const QList<QPair<const char *, QString>> beklenen = {
            {"idsi", BilgisayarIdAl()}, {"baslik", QStringLiteral("Sipariş")}, {"firmaadi", c.CARIADI},
            {"adres1", c.ADRES1},       {"adres2", c.ADRES2},                  {"ilce", c.ILCE},
            {"sehir", c.SEHIR},         {"telefon", c.TEL1},                   {"fax", c.FAX1},
            {"vd", c.VERGIDAIRESI},     {"vn", c.VERGINO},                     {"yetkili", c.YETKILI},
            {"kullaniciadi", c.KULLANICIADI}, {"sifre", c.SIFRE},              {"mail", c.MAIL},
            {"kargoambar", QString()},  {"konu", QStringLiteral("Merhaba,\"Sipariş durumu nedir?\"")},
        };
        for (const auto &[alan, deger] : beklenen)
            QCOMPARE(giden.first().alanlar.value(QLatin1String(alan)).toString(), deger);
        QCOMPARE(giden.first().baslik, QStringLiteral("Sipariş"));
        // The texts stay for the next message.
        QCOMPARE(p->konu()->toPlainText(), QStringLiteral("Merhaba\nSipariş durumu nedir?"));

        // A second send from the same window, with new texts.
        yaz(*p, QStringLiteral("İkinci"), {QStringLiteral("Teşekkürler")});
        QTest::mouseClick(p->Button2(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(p->Button2()->isEnabled(), 20000);
        // One message per send, both of them success messages.
        QCOMPARE(m_ortam->mesajlar.size(), 2);
        QCOMPARE(m_ortam->mesajlar.last().second, Gonderildi);
        giden = gidenler();
        QCOMPARE(giden.size(), 2);
        QCOMPARE(giden.last().baslik, QStringLiteral("İkinci"));
        QCOMPARE(giden.last().alanlar.value(QStringLiteral("konu")).toString(), QStringLiteral("Teşekkürler"));
    }

    // "Kapat" does nothing while a send runs, and closes once it is over.
    void gonderirkenKapatIslemez()
    {
        auto p = pencere(*m_bag);
        yaz(*p, QStringLiteral("Konu"), {QStringLiteral("Metin")});
        // click() runs the handlers without serving events, so the send is surely still running.
        p->Button2()->click();
        QVERIFY(p->gonderiliyor());
        // Button1 is "Kapat"; pressing it mid-send leaves the window open.
        p->Button1()->click();
        QVERIFY(p->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(p->Button2()->isEnabled(), 20000);
        QVERIFY(p->isVisible());
        QTest::keyClick(p->Button1(), Qt::Key_Space);
        QVERIFY(!p->isVisible());
        // The interrupted attempt to close did not stop or repeat the send.
        QCOMPARE(gidenler().size(), 1);
    }

    // The frame closes the window during a send and the window is freed at once: the send
    // still reaches the server and its result is still told.
    void gonderirkenCerceveKapatir()
    {
        auto p = pencere(*m_bag);
        yaz(*p, QStringLiteral("Kapanan pencere"), {QStringLiteral("Yine de gitsin")});
        p->Button2()->click();
        QVERIFY(p->gonderiliyor());
        // Unlike "Kapat", closing from the frame is accepted during a send.
        QVERIFY(p->close());
        // Destroying the window while its send is still running.
        p.reset();
        // The background send must finish on its own after the window is gone.
        QVERIFY(platform::Task::waitForAll(20000));
        const QList<GidenMail> giden = gidenler();
        QCOMPARE(giden.size(), 1);
        QCOMPARE(giden.first().baslik, QStringLiteral("Kapanan pencere"));
        // The result is still reported although the window no longer exists.
        QCOMPARE(m_ortam->mesajlar, (QList<QPair<int, QString>>{{mesaj::Bilgi, Gonderildi}}));
        QVERIFY(m_ortam->hatalar.isEmpty());
    }

    // No customer record (a connection that never signed in), or no server at all: the error
    // message (after the connection message), the texts kept, "Gönder" usable again.
    void gonderilemez_data()
    {
        QTest::addColumn<bool>("sunucuYok");
        QTest::addColumn<QStringList>("mesajlar");
        QTest::newRow("cari kaydı yok") << false << QStringList{Gonderilemedi};
        QTest::newRow("sunucuya ulaşılamaz") << true << QStringList{BaglantiMesaji, Gonderilemedi};
    }

    void gonderilemez()
    {
        QFETCH(bool, sunucuYok);
        QFETCH(QStringList, mesajlar);
        // Connected under no name, so the server has no customer record for it.
        std::unique_ptr<DSConnection> bag = m_sunucu->connect();
        bag->close();
        if (sunucuYok)
            bag->setParam(QStringLiteral("Port"), QStringLiteral("1"));
        auto p = pencere(*bag);
        yaz(*p, QStringLiteral("Konu"), {QStringLiteral("Metin")});
        QTest::mouseClick(p->Button2(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(p->Button2()->isEnabled(), 20000);
        // All recorded texts, in order: for an unreachable server, two of them.
        QCOMPARE(m_ortam->metinler(), mesajlar);
        QCOMPARE(m_ortam->mesajlar.last().first, mesaj::Hata);
        QCOMPARE(p->baslik()->text(), QStringLiteral("Konu"));
        QCOMPARE(p->konu()->toPlainText(), QStringLiteral("Metin"));
        QVERIFY(gidenler().isEmpty());
    }

    void erisilebilirlik()
    {
        auto p = pencere(*m_bag);
        QCOMPARE(p->windowTitle(), QStringLiteral("Mail Gönder"));
        const auto etiketi = [](QWidget *w) {
            // The label is found through accessibility Label relations; a box with no relation
            // yields an empty name.
            const auto iliskiler = QAccessible::queryAccessibleInterface(w)->relations(QAccessible::Label);
            return iliskiler.isEmpty() ? QString() : iliskiler.first().first->text(QAccessible::Name);
        };
        QCOMPARE(etiketi(p->baslik()), QStringLiteral("Konu:"));
        QCOMPARE(etiketi(p->konu()), QStringLiteral("Mail:"));
        // Tab order: subject, body, "Gönder", "Kapat".
        QCOMPARE(QApplication::focusWidget(), p->baslik());
        // Walks the tab chain from the subject, checking each stop in turn.
        for (QWidget *sonraki : {static_cast<QWidget *>(p->konu()), static_cast<QWidget *>(p->Button2()),
                                 static_cast<QWidget *>(p->Button1())}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), sonraki);
        }
    }
};

// The moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestMailform)
#include "tst_mailform.moc"
