// The statement and the previous orders as the user sees them: the background load, the
// running balance on the UI thread, re-attach and one paint of the grid, next to the bare
// transfer of the same rows. A 5 ms timer on the UI thread measures its longest gap meanwhile.
// The protocol server runs in a child process; the account number asks for the row count.

#include "ChildFixtureServer.h"
#include "MethodRegistry.h"
#include "ServerCall.h"
#include "account/CariEkstreSayfasi.h"
#include "account/EkstreHesabi.h"
#include "account/OncekiSiparislerSayfasi.h"
#include "identity/TSonucBilgisi.h"
#include "remote/DSConnection.h"
#include "remote/MemTable.h"
#include "remote/ResultSetReader.h"
#include "remote/TServerMethods1Client.h"
#include "remote/WireCodec.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {
using VT = ValueType;

// Builds column descriptions from name and type pairs; text columns get 50 as their third field,
// all others 0.
QList<ColumnDesc> kolonlar(const QList<QPair<const char *, VT>> &tanim)
{
    QList<ColumnDesc> liste;
    for (const auto &[ad, tur] : tanim)
        liste.append({QLatin1String(ad), tur, tur == VT::Text ? 50 : 0});
    return liste;
}

RowBatchWriter ekstreSatirlari(int adet)
{
    RowBatchWriter w(kolonlar({{"CARINO", VT::Int32}, {"TARIH", VT::Date}, {"TURADI", VT::Text}, {"EVRAK", VT::Text},
                               {"BORC", VT::Double}, {"ALACAK", VT::Double}, {"KUR", VT::Text}, {"BAKIYE", VT::Double},
                               {"D", VT::Text}, {"IDNO", VT::Int32}, {"ACIKLAMA", VT::Text}}));
    for (int i = 0; i < adet; ++i) {
        const bool fatura = i % 3 != 2;
        w.beginRow();
        // Each row's CARINO is the row count asked for, which is the number main sends as the
        // account.
        w.addInt32(adet);
        w.addDate(44000 + i / 20);
        w.addUtf8(fatura ? "Satış Faturası" : "Tahsilat");
        w.addText(QStringLiteral("EV%1").arg(i, 8, 10, QLatin1Char('0')));
        w.addDouble(fatura ? 100 + (i % 97) * 1.15 : 0);
        w.addDouble(fatura ? 0 : 180 + (i % 89) * 2.05);
        w.addUtf8("TL");
        w.addDouble(0);
        w.addUtf8(" ");
        w.addInt32(i + 1);
        w.addText(QStringLiteral("Hareket açıklaması %1").arg(i % 500));
        w.endRow();
    }
    return w;
}

// Previous orders: the date rises by one every 10 rows, and net amounts repeat every 113 rows (row
// 0: 250, row 1: 253.5). VAT is 0.2 and the total 1.2 times net. Every third row, from row 0,
// carries a two-line note, and every fourth is still in preparation.
RowBatchWriter siparisSatirlari(int adet)
{
    RowBatchWriter w(kolonlar({{"CARINO", VT::Int32}, {"IDNO", VT::Int32}, {"TARIH", VT::Date}, {"KUR", VT::Text},
                               {"KURTL", VT::Double}, {"VERENIDNO", VT::Int32}, {"KARGO", VT::Text}, {"TESLIM", VT::Text},
                               {"VEREN", VT::Text}, {"CARIKOD", VT::Text}, {"CARIADI", VT::Text}, {"VERGI", VT::Double},
                               {"NETTUTAR", VT::Double}, {"TUTAR", VT::Double}, {"DURUM", VT::Text}, {"KARGOADI", VT::Text},
                               {"VERENINNOTU", VT::Text}, {"ALANNOTU", VT::Text}, {"SATICINOTU", VT::Text}}));
    for (int i = 0; i < adet; ++i) {
        const double net = 250 + (i % 113) * 3.5;
        w.beginRow();
        w.addInt32(adet);
        w.addInt32(i + 1);
        w.addDate(44000 + i / 10);
        w.addUtf8("TL");
        w.addDouble(1);
        w.addInt32(7);
        w.addUtf8("Kargo");
        w.addUtf8("Adrese Teslim");
        w.addUtf8("BAYI");
        w.addUtf8("120.01.001");
        w.addUtf8("ÖZKAN OTO YEDEK PARÇA");
        w.addDouble(net * 0.2);
        w.addDouble(net);
        w.addDouble(net * 1.2);
        w.addUtf8(i % 4 ? "Teslim Edildi" : "Hazırlanıyor");
        w.addUtf8("Yurtiçi Kargo");
        w.addText(i % 3 ? QString() : QStringLiteral("Acil lazım, bugün çıkarsa sevinirim.\nFaturayı e-posta ile gönderin."));
        w.addText(QStringLiteral("Depodan çıktı"));
        w.addText(QString());
        w.endRow();
    }
    return w;
}

// Registers the two result-set methods the account pages call; each reads its only parameter as
// the number of rows to build.
void hesapMetotlari(MethodRegistry &r)
{
    r.add(QStringLiteral("CariEkstreVer"), {inParam("carino", VT::Int32)}, VT::ResultSet,
          [](ServerCall &c) { c.setResultSet(ekstreSatirlari(c.int32(0))); });
    r.add(QStringLiteral("OncekiSiparisler2"), {inParam("carino", VT::Int32)}, VT::ResultSet,
          [](ServerCall &c) { c.setResultSet(siparisSatirlari(c.int32(0))); });
}

// Times open, one call copied into a throw-away table, and close on the pages' own connection,
// with no widget involved, as the baseline for the tab's figure.
double ciplakAktarim(DSConnection &c, const std::function<ResultSetReader *(TServerMethods1Client &)> &cagri)
{
    MemTable tablo;
    QElapsedTimer t;
    t.start();
    c.open();
    {
        TServerMethods1Client vekil(c);
        CopyResultSet(cagri(vekil), tablo);
    }
    c.close();
    return t.nsecsElapsed() / 1e6;
}

struct Olcum
{
    double yukleme; // showing until the grid shows the rows again
    double enUzunBosluk; // longest UI-thread gap meanwhile
    double boyama; // one full paint of the grid afterwards
};

// Runs `yukle` and spins a local event loop until the page emits yuklemeBitti. Meanwhile a 5 ms
// timer records the longest time between two of its ticks, which grows while the UI thread is
// busy: a 40 ms block shows as a gap of about 40 ms. After the load, one repaint of the grid's
// viewport is timed.
Olcum sekmeYukle(HesapListesiSayfasi &sayfa, const std::function<void()> &yukle)
{
    QEventLoop dongu;
    QObject::connect(&sayfa, &HesapListesiSayfasi::yuklemeBitti, &dongu, &QEventLoop::quit);
    QElapsedTimer bosluk;
    double enUzun = 0;
    QTimer tik;
    tik.setInterval(5);
    QObject::connect(&tik, &QTimer::timeout, [&] {
        enUzun = std::max(enUzun, bosluk.nsecsElapsed() / 1e6);
        bosluk.restart();
    });
    QElapsedTimer t;
    t.start();
    bosluk.start();
    tik.start();
    yukle();
    dongu.exec();
    const double yukleme = t.nsecsElapsed() / 1e6;
    enUzun = std::max(enUzun, bosluk.nsecsElapsed() / 1e6); // the completion step itself
    tik.stop();
    t.restart();
    // repaint paints at once instead of scheduling, so the figure covers one full paint.
    sayfa.grid()->view()->viewport()->repaint();
    return {yukleme, enUzun, t.nsecsElapsed() / 1e6};
}
} // namespace

int main(int argc, char **argv)
{
    // QApplication is created only after this, so the child forks from a process without an
    // application object.
    ChildFixtureServer sunucu(argc, argv, hesapMetotlari);
    if (sunucu.port() == 0)
        return 1;
    // The offscreen platform lets the pages be shown and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DSConnection bagc;
    bagc.setParam(QStringLiteral("Port"), QString::number(sunucu.port()));
    TSonucBilgisi sbilgi;

    // Both pages share one connection and one sign-in record; CARINO set on the record before each
    // load picks the row count.
    CariEkstreSayfasi ekstre(bagc, sbilgi);
    OncekiSiparislerSayfasi onceki(bagc, sbilgi);
    for (QWidget *w : {static_cast<QWidget *>(&ekstre), static_cast<QWidget *>(&onceki)}) {
        w->resize(1400, 800);
        w->show();
    }

    std::printf("Account tabs shown in the grid vs the bare transfer of the same rows:\n");
    for (int satir : {1000, 10000, 50000}) {
        sbilgi.CARINO = satir;
        // The bare transfer runs first, then the tab loads the same rows; the printed factor is
        // their ratio, so 500 ms against 200 ms prints x2.50.
        const double ciplak = ciplakAktarim(bagc, [satir](TServerMethods1Client &p) { return p.CariEkstreVer(satir); });
        const Olcum o = sekmeYukle(ekstre, [&] { ekstre.yukle(); });
        QElapsedTimer t;
        t.start();
        // The running balance is timed on its own, over the table the loaded page holds.
        BakiyeHesapla(ekstre.tablo());
        const double hesap = t.nsecsElapsed() / 1e6;
        std::printf("statement %6d rows: bare transfer %7.1f ms, tab loaded %7.1f ms (x%.2f), running balance %6.1f ms, "
                    "paint %5.1f ms; longest UI-thread gap %6.1f ms\n",
                    satir, ciplak, o.yukleme, o.yukleme / ciplak, hesap, o.boyama, o.enUzunBosluk);
    }
    // Previous orders stop at 10,000 rows and have no running-balance step.
    for (int satir : {1000, 10000}) {
        sbilgi.CARINO = satir;
        const double ciplak = ciplakAktarim(bagc, [satir](TServerMethods1Client &p) { return p.OncekiSiparisler2(satir); });
        const Olcum o = sekmeYukle(onceki, [&] { onceki.yukle(); });
        std::printf("previous orders %6d rows: bare transfer %7.1f ms, tab loaded %7.1f ms (x%.2f), paint %5.1f ms; "
                    "longest UI-thread gap %6.1f ms\n",
                    satir, ciplak, o.yukleme, o.yukleme / ciplak, o.boyama, o.enUzunBosluk);
    }
    return 0;
}
