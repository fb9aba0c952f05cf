#include "AnaPencereGirisi.h"
#include "AnaPencereKomutlari.h"
#include "ProgramBaslangici.h"
#include "ServerFixture.h"
#include "TForm1.h"
#include "../signin/TestOrtami.h"
#include "signin/Tgirisform.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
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
        // A scroll bar and a scroll area's viewport belong to the control around them.
        if (qobject_cast<QScrollBar *>(w)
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

// The windows shown now that were not shown before `oncekiler`.
QList<QWidget *> yeniPencereler(const QList<QWidget *> &oncekiler)
{
    QList<QWidget *> yeniler;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !oncekiler.contains(w))
            yeniler.append(w);
    }
    return yeniler;
}

QList<QWidget *> acikPencereler()
{
    return yeniPencereler({});
}

} // namespace

// Every control a keyboard user reaches in the main window, in each of its tabs and in each
// window its command palette opens, has a name a screen reader can say.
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
        };
        AnaPencereKomutlari komutlar(*form);
        for (const PaletteEntry &girdi : komutlar.girdiler()) {
            // Actions that send or change something are not windows to look at.
            if (girdi.kind != QLatin1String("Sekme") && girdi.kind != QLatin1String("Pencere"))
                continue;
            const QList<QWidget *> oncekiler = acikPencereler();
            // A window that opens modally is looked at while it is up, then closed.
            QTimer modal;
            modal.setInterval(20);
            connect(&modal, &QTimer::timeout, &modal, [&] {
                QWidget *w = QApplication::activeModalWidget();
                if (!w || !w->isVisible() || oncekiler.contains(w))
                    return;
                QTest::qWait(300); // what it loads on showing
                denetle(*w, girdi.name);
                w->close();
            });
            modal.start();
            girdi.run();
            modal.stop();
            QTest::qWait(300);
            for (QWidget *w : yeniPencereler(oncekiler)) {
                denetle(*w, girdi.name);
                w->close();
            }
            if (girdi.kind == QLatin1String("Sekme"))
                denetle(*form, girdi.name);
        }
        QVERIFY(pencereler >= 13); // ten tabs and three windows
        QVERIFY2(adsizlar.isEmpty(), qPrintable(adsizlar.join(QLatin1Char('\n'))));
    }

    // The first window of every start, before anything is loaded into it.
    void girisPenceresi()
    {
        TestOrtami ortam;
        Tgirisform giris(nullptr);
        giris.show();
        QVERIFY(QTest::qWaitForWindowExposed(&giris));
        QVERIFY(ulasilanKontroller(giris).size() >= 4); // name, password, sign-in, close at least
        const QStringList adsizlar = adsizKontroller(giris);
        QVERIFY2(adsizlar.isEmpty(), qPrintable(adsizlar.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestKontrolAdlari)
#include "tst_kontroladlari.moc"
