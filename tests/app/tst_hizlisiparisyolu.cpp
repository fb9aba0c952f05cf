// Quick order, reorder and the command palette through the real main window, against the
// reference server: what reaches the basket on the server is what the user asked for.

#include "AnaPencereGirisi.h"
#include "AnaPencereKomutlari.h"
#include "AramaKutusu.h"
#include "ModaldaCalistir.h"
#include "ProgramBaslangici.h"
#include "ServerFixture.h"
#include "StokSayfasi.h"
#include "TForm1.h"
#include "../signin/TestOrtami.h"

#include "StoreDb.h"
#include "StoreStatement.h"
#include "account/OncekiSiparislerSayfasi.h"
#include "basket/SecenekGrubu.h"
#include "basket/SepetSayfasi.h"
#include "basket/TONAYSIP.h"
#include "orders/AdaySecimi.h"
#include "orders/DegerEtiketi.h"
#include "orders/THizliSiparis.h"
#include "orders/Tayrinti_siparis.h"
#include "orders/Tstokayarinti.h"
#include "widgets/CommandPalette.h"
#include "widgets/CountedTabWidget.h"
#include "widgets/DataGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Keys go where the focus is, as they do for a user: to the focused control of the window on
// top, once that window is active.
QWidget *odak()
{
    QWidget *ust = QApplication::activeModalWidget();
    if (!ust) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<TForm1 *>(w) && w->isVisible())
                ust = w;
        }
    }
    if (!ust)
        return QApplication::focusWidget();
    // When a dialog closes, a window manager activates the window under it; the offscreen
    // platform has none, so the test does that part.
    if (!ust->isActiveWindow()) {
        ust->activateWindow();
        if (!QTest::qWaitForWindowActive(ust))
            qWarning("%s not active", ust->metaObject()->className());
    }
    QWidget *w = ust->focusWidget();
    return w ? w : ust;
}

void tus(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(odak(), k, m);
}

// Any letters, not only Latin-1 (which is all QTest::keyClicks takes).
void yaz(const QString &metin)
{
    for (const QChar c : metin)
        QTest::sendKeyEvent(QTest::Click, odak(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Tab until `hedef` says it has the focus; false when it never does.
bool tablaGit(const std::function<bool(QWidget *)> &hedef, int enFazla = 30)
{
    for (int i = 0; i < enFazla; ++i) {
        if (hedef(QApplication::focusWidget()))
            return true;
        tus(Qt::Key_Tab);
    }
    return hedef(QApplication::focusWidget());
}

QString okunanAd(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

void resimKaydet(QWidget *w, const QString &ad)
{
    const QString klasor = qEnvironmentVariable("PARVELA_TEST_BUILD_DIR") + QStringLiteral("/screenshots");
    QDir().mkpath(klasor);
    QVERIFY(w->grab().save(klasor + QLatin1Char('/') + ad));
}

} // namespace

class TestHizliSiparisYolu : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_sunucu;

    StoreDb &db() { return m_sunucu->db(); }

    void calistir(const QString &sql) { db().exec(sql.toUtf8().constData()); }

    // The basket of a customer on the server: item -> quantity.
    QMap<int, double> sunucudakiSepet(int carino)
    {
        QMap<int, double> sepet;
        StoreStatement q = db().prepare("SELECT stokno, SUM(miktar) FROM sepet WHERE carino = ? GROUP BY stokno");
        q.bind(1, carino);
        while (q.step())
            sepet.insert(q.int32(0), q.real(1));
        return sepet;
    }

    int sepetSatirSayisi(int carino)
    {
        return int(db().scalarInt(QByteArray("SELECT COUNT(*) FROM sepet WHERE carino = ") + QByteArray::number(carino)));
    }

    std::unique_ptr<TForm1> gir()
    {
        auto form = anaPencereyeGir(*m_sunucu, QStringLiteral("BAYI"), QStringLiteral("1234"));
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("main window not active");
        calistir(QStringLiteral("DELETE FROM sepet WHERE carino = %1").arg(form->sbilgi().CARINO));
        return form;
    }

    // Sold items with a barcode, in item order.
    QList<QPair<int, QString>> satilanlar(int adet)
    {
        QList<QPair<int, QString>> liste;
        StoreStatement q = db().prepare("SELECT stokno, barkod FROM stok WHERE satista = 1 AND barkod <> ''"
                                         " AND oem1 <> 'ORTAK-OEM-77' ORDER BY stokno LIMIT ?");
        q.bind(1, adet);
        while (q.step())
            liste.append({q.int32(0), q.text(1)});
        return liste;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        ProgramBaslangici::uygula(*qApp);
        m_sunucu = anaPencereSunucusu();
    }

    // Twenty pasted spreadsheet lines: eighteen single matches, one code two items share (the
    // user picks the second with the keys), one code nobody has. The basket then holds exactly
    // the nineteen chosen items with the pasted quantities; the unknown code stays in the box.
    void yirmiSatirYapistirilirSecilirEklenir()
    {
        TestOrtami ortam;
        auto form = gir();
        const int carino = form->sbilgi().CARINO;
        const QList<QPair<int, QString>> stoklar = satilanlar(20);
        QCOMPARE(stoklar.size(), 20);
        const int ortak1 = stoklar.at(18).first, ortak2 = stoklar.at(19).first;
        calistir(QStringLiteral("UPDATE stok SET oem1 = 'ORTAK-OEM-77' WHERE stokno IN (%1, %2)").arg(ortak1).arg(ortak2));

        QString metin;
        QMap<int, double> beklenen;
        for (int i = 0; i < 18; ++i) {
            metin += stoklar.at(i).second + QLatin1Char('\t') + QString::number(i + 1) + QLatin1Char('\n');
            beklenen.insert(stoklar.at(i).first, i + 1);
        }
        metin += QStringLiteral("ORTAK-OEM-77;3\nYOK-BOYLE-KOD-999 2\n");
        beklenen.insert(ortak2, 3);
        QApplication::clipboard()->setText(metin);

        QString ozetOnce, ozetSonra, kalanMetin;
        int adaySayisi = 0;
        bool bitti = false;
        modaldaCalistir<THizliSiparis>([&](THizliSiparis &p) {
            QTRY_VERIFY_WITH_TIMEOUT(p.metinKutusu()->hasFocus(), 5000);
            tus(Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(p.metinKutusu()->toPlainText(), metin);
            QSignalSpy eslesti(&p, &THizliSiparis::eslesmeBitti);
            tus(Qt::Key_Return, Qt::ControlModifier);
            QVERIFY(eslesti.wait(20000));
            ozetOnce = okunanAd(p.ozetEtiketi()) + QLatin1Char('|') + p.ozetEtiketi()->accessibleDescription();
            p.resize(1200, 720);
            resimKaydet(&p, QStringLiteral("hizlisiparis.png"));

            // The focus is on the first line that needs the user: the shared code.
            QCOMPARE(p.onizlemeGrid()->currentSourceRow(), 18);
            QTRY_VERIFY_WITH_TIMEOUT(p.onizlemeGrid()->view()->hasFocus(), 5000);
            modaldaCalistir<AdaySecimi>([&](AdaySecimi &s) {
                adaySayisi = s.liste()->rowCount();
                tus(Qt::Key_Down);
                tus(Qt::Key_Return);
            });
            tus(Qt::Key_Return);
            ozetSonra = p.ozetEtiketi()->accessibleDescription();

            QVERIFY(tablaGit([&](QWidget *w) { return w == p.ekleTusu(); }));
            tus(Qt::Key_Space);
            kalanMetin = p.metinKutusu()->toPlainText();
            tus(Qt::Key_Escape);
            bitti = true;
        });
        tus(Qt::Key_H, Qt::ControlModifier);
        QVERIFY(bitti);

        QCOMPARE(ozetOnce, QStringLiteral("Önizleme özeti|20 satır: 18 eşleşti, 1 seçim bekliyor, 1 eşleşme yok"));
        QCOMPARE(adaySayisi, 2);
        QCOMPARE(ozetSonra, QStringLiteral("20 satır: 19 eşleşti, 1 eşleşme yok"));
        QCOMPARE(kalanMetin, QStringLiteral("YOK-BOYLE-KOD-999 2"));
        QCOMPARE(sunucudakiSepet(carino), beklenen);
        QCOMPARE(sepetSatirSayisi(carino), 19);
        QVERIFY2(ortam.metinler().contains(QStringLiteral("19 ürün sepete eklendi.")),
                 qPrintable(ortam.metinler().join(QLatin1Char('|'))));
        // The basket tab shows the new lines without being asked.
        QCOMPARE(form->sepetSayfasi()->sepetTablosu().rowCount(), 19);
        QCOMPARE(form->sekmeler()->tabText(TForm1::Sepet), QStringLiteral("19=Sepet"));
        calistir(QStringLiteral("UPDATE stok SET oem1 = '' WHERE stokno IN (%1, %2)").arg(ortak1).arg(ortak2));
    }

    // An item withdrawn between the preview and the add: the server refuses the whole list with
    // its own message, nothing reaches the basket and the window keeps the lines.
    void sunucuReddederseHicbirSeyEklenmez()
    {
        TestOrtami ortam;
        auto form = gir();
        const int carino = form->sbilgi().CARINO;
        const QList<QPair<int, QString>> stoklar = satilanlar(2);
        const QString metin = stoklar.at(0).second + QStringLiteral(" 2\n") + stoklar.at(1).second + QStringLiteral(" 1");
        QString hata;
        QString metinSonra;
        modaldaCalistir<THizliSiparis>([&](THizliSiparis &p) {
            p.metinKutusu()->setPlainText(metin);
            QSignalSpy eslesti(&p, &THizliSiparis::eslesmeBitti);
            p.eslestir();
            QVERIFY(eslesti.wait(20000));
            QCOMPARE(p.onizleme().eklenecekSatirSayisi(), 2);
            calistir(QStringLiteral("UPDATE stok SET satista = 0 WHERE stokno = %1").arg(stoklar.at(1).first));
            ortam.temizle();
            p.sepeteEkle();
            for (const auto &m : ortam.mesajlar) {
                if (m.first == mesaj::Hata)
                    hata = m.second;
            }
            metinSonra = p.metinKutusu()->toPlainText();
            p.reject();
        });
        form->sepetSayfasi()->hizliSiparisClick();
        calistir(QStringLiteral("UPDATE stok SET satista = 1 WHERE stokno = %1").arg(stoklar.at(1).first));
        QVERIFY2(!hata.isEmpty(), qPrintable(ortam.metinler().join(QLatin1Char('|'))));
        QVERIFY(!ortam.metinler().join(QLatin1Char('|')).contains(QStringLiteral("eklendi")));
        QCOMPARE(sepetSatirSayisi(carino), 0);
        QCOMPARE(metinSonra, metin);
    }

    // "Tekrar Sipariş" from the previous orders (Ctrl+R) and from the order's detail window: the
    // lines still sold go into the basket with their quantities, the withdrawn one is named.
    void tekrarSiparisSatistanKalkaniSoyler()
    {
        TestOrtami ortam;
        auto form = gir();
        const int carino = form->sbilgi().CARINO;
        const int idno = int(db().scalarInt(
            QStringLiteral("SELECT idno FROM siparis o WHERE carino = %1 AND (SELECT COUNT(DISTINCT stokno) FROM "
                           "siparis_satir l WHERE l.idno = o.idno) >= 2 ORDER BY idno LIMIT 1")
                .arg(carino)
                .toUtf8()));
        QVERIFY(idno > 0);
        QMap<int, double> satirlar;
        int kalkan = 0;
        QString kalkanBarkod;
        {
            StoreStatement q = db().prepare("SELECT l.stokno, SUM(l.miktar), MIN(s.barkod) FROM siparis_satir l JOIN stok s"
                                             " ON s.stokno = l.stokno WHERE l.idno = ? GROUP BY l.stokno ORDER BY l.stokno");
            q.bind(1, idno);
            while (q.step()) {
                if (kalkan == 0) {
                    kalkan = q.int32(0);
                    kalkanBarkod = q.text(2);
                } else {
                    satirlar.insert(q.int32(0), q.real(1));
                }
            }
        }
        calistir(QStringLiteral("UPDATE stok SET satista = 1 WHERE stokno IN (SELECT stokno FROM siparis_satir WHERE idno = %1)")
                     .arg(idno));
        calistir(QStringLiteral("UPDATE stok SET satista = 0 WHERE stokno = %1").arg(kalkan));

        OncekiSiparislerSayfasi *onceki = form->oncekiSiparisler();
        QSignalSpy yuklendi(onceki, &OncekiSiparislerSayfasi::yuklemeBitti);
        tus(Qt::Key_3, Qt::AltModifier);
        QCOMPARE(form->sekmeler()->currentIndex(), int(TForm1::OncekiSiparisler));
        QVERIFY(yuklendi.wait(20000));
        int satir = -1;
        for (int r = 0; r < onceki->tablo().rowCount(); ++r) {
            if (onceki->tablo().value(r, QStringLiteral("IDNO")).toInt() == idno)
                satir = r;
        }
        QVERIFY(satir >= 0);
        onceki->grid()->setCurrentSourceRow(satir);
        onceki->grid()->view()->setFocus();
        ortam.temizle();
        tus(Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(sunucudakiSepet(carino), satirlar);
        QString sonuc = ortam.metinler().value(ortam.metinler().size() - 1);
        QVERIFY2(sonuc.contains(kalkanBarkod) && sonuc.contains(QStringLiteral("Eklenemeyen")), qPrintable(sonuc));
        QCOMPARE(form->sepetSayfasi()->sepetTablosu().rowCount(), sepetSatirSayisi(carino));

        // The same from the order's own window, opened with Enter on the row.
        calistir(QStringLiteral("DELETE FROM sepet WHERE carino = %1").arg(carino));
        ortam.temizle();
        bool gorundu = false;
        modaldaCalistir<Tayrinti_siparis>([&](Tayrinti_siparis &a) {
            gorundu = a.tekrarTusu()->isVisible();
            a.tekrarTusu()->setFocus();
            tus(Qt::Key_Space);
            tus(Qt::Key_Escape);
        });
        tus(Qt::Key_Return);
        QVERIFY(gorundu);
        QCOMPARE(sunucudakiSepet(carino), satirlar);
        sonuc = ortam.metinler().value(ortam.metinler().size() - 1);
        QVERIFY2(sonuc.contains(kalkanBarkod), qPrintable(sonuc));
        calistir(QStringLiteral("UPDATE stok SET satista = 1 WHERE stokno = %1").arg(kalkan));
    }

    // Ctrl+K finds tabs and windows by part of their Turkish name and shows their shortcuts.
    void paletSekmeVePencereAcar()
    {
        TestOrtami ortam;
        auto form = gir();
        QStringList bulunan;
        QString kisayol;
        modaldaCalistir<CommandPalette>([&](CommandPalette &p) {
            const auto sil = [] {
                tus(Qt::Key_A, Qt::ControlModifier);
                tus(Qt::Key_Backspace);
            };
            yaz(QStringLiteral("si"));
            p.resize(560, 420);
            resimKaydet(&p, QStringLiteral("komutpaleti.png"));
            sil();
            yaz(QStringLiteral("öncekı")); // "ı" does not find the "İ" of "ÖNCEKİ"
            QVERIFY(p.shownNames().isEmpty());
            sil();
            yaz(QStringLiteral("ONCEKI SIP")); // capital I is dotless: no "Önceki Siparişler" either
            QVERIFY(p.shownNames().isEmpty());
            sil();
            yaz(QStringLiteral("önceki sip"));
            bulunan = p.shownNames();
            kisayol = p.list()->currentItem()->text(2);
            tus(Qt::Key_Return);
        });
        tus(Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(bulunan.value(0), QStringLiteral("Önceki Siparişler"));
        QCOMPARE(kisayol, QKeySequence(Qt::ALT | Qt::Key_3).toString(QKeySequence::NativeText));
        QCOMPARE(form->sekmeler()->currentIndex(), int(TForm1::OncekiSiparisler));

        // Every visible tab is listed with its Alt shortcut, and the quick order is a window.
        auto *komutlar = form->findChild<AnaPencereKomutlari *>();
        QVERIFY(komutlar);
        QStringList adlar;
        for (const PaletteEntry &g : komutlar->girdiler())
            adlar.append(g.name + QLatin1Char('=') + g.shortcut.toString());
        QVERIFY2(adlar.contains(QStringLiteral("Stok Listesi=Alt+1")) && adlar.contains(QStringLiteral("Dosyalar=Alt+0"))
                     && adlar.contains(QStringLiteral("Hızlı Sipariş=Ctrl+H")),
                 qPrintable(adlar.join(QLatin1Char('|'))));

        bool acildi = false;
        modaldaCalistir<CommandPalette>([&](CommandPalette &) {
            yaz(QStringLiteral("HIZLI"));
            modaldaCalistir<THizliSiparis>([&](THizliSiparis &) {
                acildi = true;
                tus(Qt::Key_Escape);
            });
            tus(Qt::Key_Return);
        });
        tus(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(acildi);
    }

    // The road of one order without the mouse: Alt+1, the search text, Enter, Down into the
    // results, Enter, the quantity, Enter; Alt+2, the cargo type and company, a note, "Gönder"
    // and "Evet". The order stored on the server is that line.
    void klavyeIleBirSiparis()
    {
        TestOrtami ortam;
        auto form = gir();
        StokSayfasi *stok = form->stokSayfasi();
        tus(Qt::Key_1, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(stok->araedit()->hasFocus(), 5000);
        QSignalSpy arandi(stok, &StokSayfasi::aramaBitti);
        yaz(QStringLiteral("FREN"));
        tus(Qt::Key_Return);
        QVERIFY(arandi.wait(20000));
        QVERIFY(stok->grid()->rowCount() > 0);
        tus(Qt::Key_Down);
        QTRY_VERIFY_WITH_TIMEOUT(stok->grid()->view()->hasFocus(), 5000);
        const int stokno = stok->stok().value(stok->grid()->currentSourceRow(), QStringLiteral("STOK_STOKNO")).toInt();

        modaldaCalistir<Tstokayarinti>([&](Tstokayarinti &) {
            tus(Qt::Key_A, Qt::ControlModifier);
            yaz(QStringLiteral("4"));
            tus(Qt::Key_Return);
        });
        tus(Qt::Key_Return);

        SepetSayfasi *sepet = form->sepetSayfasi();
        tus(Qt::Key_2, Qt::AltModifier);
        QCOMPARE(form->sekmeler()->currentIndex(), int(TForm1::Sepet));
        QTRY_VERIFY_WITH_TIMEOUT(sepet->grid()->view()->hasFocus(), 5000);
        QCOMPARE(sepet->sepetTablosu().rowCount(), 1);
        QCOMPARE(sepet->sepetTablosu().value(0, QStringLiteral("MIKTAR")).toDouble(), 4.0);

        // Delivery has its default; the cargo type is taken with Space, the company with Down.
        QVERIFY(tablaGit([&](QWidget *w) { return w == sepet->boxkargo()->dugme(0); }));
        tus(Qt::Key_Space);
        QVERIFY(tablaGit([&](QWidget *w) { return w == sepet->kargocombo(); }));
        tus(Qt::Key_Down);
        QVERIFY(sepet->kargocombo()->currentIndex() > 0);
        tus(Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(sepet->aciklamagir()->hasFocus(), 5000);
        const QString not_ = QStringLiteral("Klavye yolu %1").arg(QDateTime::currentMSecsSinceEpoch());
        yaz(not_);
        tus(Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(sepet->gonderTusu()->hasFocus(), 5000);
        bool onaylandi = false;
        modaldaCalistir<TONAYSIP>([&](TONAYSIP &o) {
            onaylandi = o.evetTusu()->hasFocus() || o.evetTusu()->isDefault();
            tus(Qt::Key_Return);
        });
        tus(Qt::Key_Space);
        QVERIFY(onaylandi);
        QVERIFY2(ortam.metinler().contains(QStringLiteral("Siparişiniz Gönderildi !")),
                 qPrintable(ortam.metinler().join(QLatin1Char('|'))));
        StoreStatement q = db().prepare("SELECT COUNT(l.sirano), MAX(l.stokno), MAX(l.miktar) FROM siparis s"
                                         " JOIN siparis_satir l ON l.idno = s.idno WHERE s.mesaj = ?");
        q.bind(1, not_);
        QVERIFY(q.step());
        QCOMPARE(q.int32(0), 1);
        QCOMPARE(q.int32(1), stokno);
        QCOMPARE(q.real(2), 4.0);
    }

    // The quick-order window as assistive technology meets it: every control that takes the
    // focus has a name, and the summary is read as a value.
    void hizliSiparisErisilebilir()
    {
        TestOrtami ortam;
        auto form = gir();
        QStringList adsizlar;
        modaldaCalistir<THizliSiparis>([&](THizliSiparis &p) {
            for (QWidget *w : p.findChildren<QWidget *>()) {
                if (w->isVisible() && w->focusPolicy() != Qt::NoFocus && okunanAd(w).trimmed().isEmpty())
                    adsizlar.append(QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(':') + w->objectName());
            }
            tus(Qt::Key_Escape);
        });
        tus(Qt::Key_2, Qt::AltModifier);
        QTest::mouseClick(form->sepetSayfasi()->hizliSiparisTusu(), Qt::LeftButton);
        QVERIFY2(adsizlar.isEmpty(), qPrintable(adsizlar.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(TestHizliSiparisYolu)
#include "tst_hizlisiparisyolu.moc"
