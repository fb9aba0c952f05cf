#include "AnaPencereGirisi.h"
#include "PaletGezintisi.h"
#include "ProgramBaslangici.h"
#include "ServerFixture.h"
#include "TForm1.h"
#include "../signin/TestOrtami.h"
#include "basket/TONAYSIP.h"
#include "orders/Tayrinti_fatura.h"
#include "orders/Tayrinti_siparis.h"
#include "orders/Tayrinti_tahsilat.h"
#include "orders/Tbakiyedegistir.h"
#include "orders/Tfiyatdegistir.h"
#include "orders/Tstokayarinti.h"
#include "signin/Tgirisform.h"
#include "signin/Ttarihsec.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// The controls of `pencere` a keyboard user can reach with Tab.
QList<QWidget *> ulasilanKontroller(QWidget &pencere)
{
    QList<QWidget *> kontroller;
    for (QWidget *w : pencere.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&pencere) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled())
            continue;
        // A scroll bar and a scroll area's viewport belong to the control around them; a widget
        // with a focus proxy (a spin box's editor) hands the focus on.
        if (w->focusProxy() || qobject_cast<QScrollBar *>(w)
            || (w->parentWidget() && qobject_cast<QAbstractScrollArea *>(w->parentWidget())
                && static_cast<QAbstractScrollArea *>(w->parentWidget())->viewport() == w))
            continue;
        kontroller.append(w);
    }
    return kontroller;
}

// Those of them a screen reader has no name for (neither its own, nor its label's, nor its
// text), each as "class objectName".
QStringList adsizKontroller(QWidget &pencere)
{
    QStringList adsizlar;
    for (QWidget *w : ulasilanKontroller(pencere)) {
        QAccessibleInterface *arayuz = QAccessible::queryAccessibleInterface(w);
        if (!arayuz || arayuz->text(QAccessible::Name).trimmed().isEmpty())
            adsizlar.append(QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName());
    }
    return adsizlar;
}

// Controls of `pencere` a mouse user can work that Tab never reaches, each as "class objectName".
// A grid's header is no Tab stop: its sorting and filters are the grid's keys (Alt+Down and the
// grid's menu).
QStringList klavyesizKontroller(QWidget &pencere)
{
    QStringList klavyesiz;
    for (QWidget *w : pencere.findChildren<QWidget *>()) {
        const bool denetim = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                             || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
                             || (qobject_cast<QAbstractItemView *>(w) && !qobject_cast<QHeaderView *>(w));
        if (denetim && w->isVisibleTo(&pencere) && w->isEnabled() && !(w->focusPolicy() & Qt::TabFocus)
            && !w->focusProxy())
            klavyesiz.append(QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName());
    }
    return klavyesiz;
}

} // namespace

Q_DECLARE_METATYPE(std::function<QWidget *()>)

// Every control a keyboard user reaches in the main window, in each of its tabs and in each
// window its command palette opens, has a name a screen reader can say; and every control a
// mouse can work is one the keyboard reaches.
class TestKontrolAdlari : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServerFixture> m_sunucu;

private Q_SLOTS:
    void initTestCase()
    {
        QSKIP_WITHOUT_TEST_DATABASE();
        ProgramBaslangici::uygula(*qApp);
        m_sunucu = anaPencereSunucusu();
    }

    void hepsininAdiVar_data()
    {
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<QString>("sifre");
        QTest::newRow("dealer") << QStringLiteral("BAYI") << QStringLiteral("1234");
        QTest::newRow("head office") << QStringLiteral("DEPO") << QStringLiteral("3333");
    }

    void hepsininAdiVar()
    {
        QFETCH(QString, kullanici);
        QFETCH(QString, sifre);
        TestOrtami ortam;
        auto form = anaPencereyeGir(*m_sunucu, kullanici, sifre);
        QVERIFY(form->baslangicBitti());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        QStringList adsizlar;
        int pencereler = 0;
        const auto denetle = [&adsizlar, &pencereler](QWidget &pencere, const QString &nerede) {
            pencereler += !ulasilanKontroller(pencere).isEmpty();
            for (const QString &k : adsizKontroller(pencere))
                adsizlar.append(nerede + QStringLiteral(": ") + k);
            for (const QString &k : klavyesizKontroller(pencere))
                adsizlar.append(nerede + QStringLiteral(": no Tab stop: ") + k);
        };
        paletPencereleriniGez(*form, denetle);
        QVERIFY(pencereler >= 13); // ten tabs and three windows
        QVERIFY2(adsizlar.isEmpty(), qPrintable(adsizlar.join(QLatin1Char('\n'))));
    }

    // The windows opened from inside the tabs, and the first window of every start, each as it
    // comes up before anything is loaded into it.
    void tekPencereler_data()
    {
        QTest::addColumn<std::function<QWidget *()>>("yap");
        QTest::addColumn<int>("enAz"); // controls it has at least
        const auto satir = [](const char *ad, std::function<QWidget *()> yap, int enAz) {
            QTest::newRow(ad) << yap << enAz;
        };
        satir("login", [] { return new Tgirisform(nullptr); }, 4);
        satir("date range", [] { return new Ttarihsec(nullptr); }, 3);
        satir("order confirmation", [] { return new TONAYSIP(QStringLiteral("Özet"), QStringLiteral("Uyarı")); }, 2);
        satir("order lines", [] { return new Tayrinti_siparis; }, 1);
        satir("invoice lines", [] { return new Tayrinti_fatura; }, 1);
        satir("collection", [] { return new Tayrinti_tahsilat; }, 1);
        satir("balance change", [] { return new Tbakiyedegistir; }, 2);
        satir("price change", [] { return new Tfiyatdegistir; }, 2);
        satir("stock details", [] { return new Tstokayarinti; }, 1);
    }

    void tekPencereler()
    {
        QFETCH(std::function<QWidget *()>, yap);
        QFETCH(int, enAz);
        TestOrtami ortam;
        std::unique_ptr<QWidget> pencere(yap());
        pencere->show();
        QVERIFY(QTest::qWaitForWindowExposed(pencere.get()));
        QVERIFY(ulasilanKontroller(*pencere).size() >= enAz);
        const QStringList adsizlar = adsizKontroller(*pencere) + klavyesizKontroller(*pencere);
        QVERIFY2(adsizlar.isEmpty(), qPrintable(adsizlar.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestKontrolAdlari)
#include "tst_kontroladlari.moc"
