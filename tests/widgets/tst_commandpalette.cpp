// Finding by part of a Turkish name: the folding, the ranking, and the palette driven by keys.

#include "widgets/CommandPalette.h"
#include "widgets/TurkishMatch.h"

#include <QLabel>
#include <QScopeGuard>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {
// Typed text of any letters (QTest::keyClicks takes Latin-1 only).
void yaz(QWidget *w, const QString &metin)
{
    // Each character is sent as a key event that carries only its text, with Qt::Key_unknown as
    // the key code, so letters such as ş and ı arrive as typed.
    for (const QChar c : metin)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
} // namespace

class TestCommandPalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void katlama_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QString>("katli");
        // Folding upper-cases by Turkish rules, with i becoming İ and ı becoming I, while ç, ş, ğ,
        // ö and ü lose their marks; İ itself is kept.
        QTest::newRow("i noktalı büyür") << "sipariş" << "SİPARİS";
        QTest::newRow("ı noktasız büyür") << "çıkış" << "CIKIS";
        QTest::newRow("büyük harfler aynı kalır") << "İADE IRMAK" << "İADE IRMAK";
        QTest::newRow("işaretler düşer") << "Güncel Ödeme Ağı" << "GUNCEL ODEME AGI";
        // Runs of spaces and tabs shrink to one space, and both ends are trimmed.
        QTest::newRow("boşluklar teklenir") << "  Önceki \t Siparişler " << "ONCEKİ SİPARİSLER";
    }
    void katlama()
    {
        QFETCH(QString, metin);
        QFETCH(QString, katli);
        QCOMPARE(turkish::fold(metin), katli);
    }

    void eslesme_data()
    {
        QTest::addColumn<QString>("sorgu");
        QTest::addColumn<QString>("ad");
        QTest::addColumn<bool>("bulur");
        // Because i and ı fold to different capitals, each finds only its own.
        QTest::newRow("i İ'yi bulur") << "iade" << "İADE FORMU" << true;
        QTest::newRow("ı I'yı bulur") << "ırmak" << "IRMAK" << true;
        QTest::newRow("i I'yı bulmaz") << "irmak" << "IRMAK" << false;
        QTest::newRow("ı İ'yi bulmaz") << "ıade" << "İADE FORMU" << false;
        QTest::newRow("küçük harfle büyük ad") << "sepet" << "Sepet" << true;
        QTest::newRow("işaretsiz yazım") << "siparis" << "Önceki Siparişler" << true;
        QTest::newRow("büyük yazılmış işaretli") << "ÇIKIŞ" << "Çıkış" << true;
        // Every word of the query must occur somewhere in the name, in any order, including inside
        // words.
        QTest::newRow("iki kelime ayrı yerlerde") << "sip önc" << "Önceki Siparişler" << true;
        QTest::newRow("bir kelime yoksa bulmaz") << "sip fatura" << "Önceki Siparişler" << false;
        QTest::newRow("kelime içi") << "pariş" << "Önceki Siparişler" << true;
    }
    void eslesme()
    {
        QFETCH(QString, sorgu);
        QFETCH(QString, ad);
        QFETCH(bool, bulur);
        // rank gives a negative number when there is no match.
        QCOMPARE(turkish::Matcher(sorgu).rank(ad) >= 0, bulur);
    }

    void sira()
    {
        const turkish::Matcher m(QStringLiteral("sip"));
        const int bastan = m.rank(QStringLiteral("Siparişi Gönder"));
        const int kelimeBasi = m.rank(QStringLiteral("Önceki Siparişler"));
        const int kelimeIci = m.rank(QStringLiteral("Kasip"));
        // Smaller ranks come first: a match at the start of the name beats one at a word start,
        // which beats one inside a word.
        QVERIFY(bastan >= 0 && bastan < kelimeBasi);
        QVERIFY(kelimeBasi < kelimeIci);
    }

    // Typing filters and ranks, the arrow keys move while the box keeps the focus, Enter runs
    // the focused entry after the palette has closed; the count is readable.
    void klavyeIleSecilir()
    {
        QStringList calisan;
        const auto girdi = [&](const char *ad, const QKeySequence &k = {}) {
            const QString a = QString::fromUtf8(ad);
            // Each entry's action appends its name, so calisan shows what ran and in what order.
            return PaletteEntry{a, QStringLiteral("Sekme"), k, [&calisan, a] { calisan.append(a); }};
        };
        const QList<PaletteEntry> girdiler = {girdi("Stok Listesi", QKeySequence(Qt::ALT | Qt::Key_1)),
                                              girdi("Sepet", QKeySequence(Qt::ALT | Qt::Key_2)),
                                              girdi("Önceki Siparişler"), girdi("Siparişi Gönder"), girdi("Çıkış")};
        bool yazildi = false;
        // choose() runs modally, so the checks are queued on a zero timer that fires inside its
        // event loop while the palette is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto *p = qobject_cast<CommandPalette *>(QApplication::activeModalWidget());
            QVERIFY(p);
            // Rejects when the lambda exits, so choose() returns even when a check leaves early.
            const auto kapat = qScopeGuard([p] {
                if (p->isVisible())
                    p->reject();
            }); // a failed check never leaves it open
            QCOMPARE(p->countLabel()->accessibleName(), QStringLiteral("5 sonuç"));
            // Column 2 shows the shortcut in the platform's native text.
            QCOMPARE(p->list()->topLevelItem(0)->text(2),
                     QKeySequence(Qt::ALT | Qt::Key_1).toString(QKeySequence::NativeText));
            yaz(p->searchBox(), QStringLiteral("sipariş"));
            // Siparişi Gönder starts with the query, so it ranks above Önceki Siparişler, where
            // the query only starts a word.
            QCOMPARE(p->shownNames(), (QStringList{"Siparişi Gönder", "Önceki Siparişler"}));
            QCOMPARE(p->countLabel()->accessibleName(), QStringLiteral("2 sonuç"));
            // Down moves to the second entry while the search box keeps the focus.
            QTest::keyClick(p->searchBox(), Qt::Key_Down);
            QCOMPARE(p->focusWidget(), p->searchBox());
            // Set only when every check above has passed, since a failing check leaves the lambda
            // early.
            yazildi = true;
            QTest::keyClick(p->searchBox(), Qt::Key_Return);
        });
        // choose() returns true when an entry ran.
        QVERIFY(CommandPalette::choose(girdiler, nullptr));
        QVERIFY(yazildi);
        QCOMPARE(calisan, QStringList{"Önceki Siparişler"});

        QTimer::singleShot(0, [&] {
            auto *p = qobject_cast<CommandPalette *>(QApplication::activeModalWidget());
            QVERIFY(p);
            const auto kapat = qScopeGuard([p] {
                if (p->isVisible())
                    p->reject();
            });
            yaz(p->searchBox(), QStringLiteral("fatura"));
            QCOMPARE(p->countLabel()->text(), QStringLiteral("Bulunamadı"));
            QTest::keyClick(p->searchBox(), Qt::Key_Return); // nothing to run: stays open
            QVERIFY(p->isVisible());
            QTest::keyClick(p->searchBox(), Qt::Key_Escape);
        });
        // Escape rejects the palette, so choose returns false and nothing more runs.
        QVERIFY(!CommandPalette::choose(girdiler, nullptr));
        QCOMPARE(calisan.size(), 1);
    }
};

QTEST_MAIN(TestCommandPalette)
#include "tst_commandpalette.moc"
