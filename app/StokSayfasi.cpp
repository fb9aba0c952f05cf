/*
 * Implements the stock search page, an AramaKutusu and a DataGrid over the table m_stok. m_stok is
 * filled by an ArkaPlanYukleyici set to replace a running search and to empty the table on
 * failure. ara starts a load; basladi detaches the grid behind the busy indicator. bitti
 * reattaches the grid, refocuses the search box, relays the caption through baslikDegisti and
 * reapplies the column layout for the window width. Temizle and a customer switch cancel the load
 * and empty the table. A type 4 customer, set through kullaniciTipiniUygula, has the campaign
 * price hidden in both the columns and the price-info cell.
 */
#include "StokSayfasi.h"

#include "AramaKutusu.h"
#include "ArkaPlanYukleyici.h"
#include "GridKolonAyari.h"
#include "MesgulGostergesi.h"
#include "StokKolonlari.h"
#include "StokKurallari.h"
#include "identity/TSonucBilgisi.h"
#include "remote/TServerMethods1Client.h"
#include "widgets/DataGrid.h"
#include "widgets/MultiLineCellDelegate.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString stokBasligi = QStringLiteral("Stok Listesi");
// The separate price columns; StokKolonDuzenle shows either these or the single price-info column,
// never both.
const QStringList fiyatKolonlari = {QStringLiteral("LISTEFIYAT1"), QStringLiteral("KAMPFIYAT"),
                                    QStringLiteral("INDIRIM"), QStringLiteral("NETFIYAT"), QStringLiteral("KDVDAHIL")};

// A column missing from the table reads as 0, so the price text still builds on a table without,
// say, KAMPFIYAT.
double sayi(const MemTable &t, int row, const char *field)
{
    const int col = t.columnIndex(QLatin1String(field));
    return col < 0 ? 0 : t.real(row, col);
}
} // namespace

StokSayfasi::StokSayfasi(const DSConnection &bagc, const TSonucBilgisi &sbilgi, QWidget *parent)
    : QWidget(parent), m_bagc(bagc), m_sbilgi(sbilgi)
{
    setAccessibleName(stokBasligi);
    m_araedit = new AramaKutusu(this);
    m_araedit->setFixedWidth(340);
    QFont yazi(QStringLiteral("Tahoma"));
    yazi.setPixelSize(20);
    m_araedit->setFont(yazi);
    m_ara = new QPushButton(QStringLiteral("Ara"), this);
    m_temizle = new QPushButton(QStringLiteral("Temizle"), this);
    m_gosterge = new MesgulGostergesi(stokBasligi, this);

    m_yukleyici = new ArkaPlanYukleyici(bagc,
                                        {&m_stok, stokBasligi, ArkaPlanYukleyici::HataPolitikasi::BaglantiMesajiVeBosalt,
                                         ArkaPlanYukleyici::YenidenBaslatma::Degistir},
                                        this);

    gridKur();
    auto *dikey = new QVBoxLayout(this);
    dikey->setContentsMargins(0, 0, 0, 0);
    dikey->addWidget(m_grid);

    connect(m_araedit, &AramaKutusu::aramaIstendi, this, &StokSayfasi::ara);
    // The button searches only while the box is enabled, so a click cannot start a search while a
    // short-text search holds the box disabled.
    connect(m_ara, &QPushButton::clicked, this, [this] {
        if (m_araedit->isEnabled())
            ara();
    });
    connect(m_temizle, &QPushButton::clicked, this, &StokSayfasi::SpeedButton1Click);
    connect(m_araedit, &AramaKutusu::sonuclaraGecIstendi, this, [this] {
        // Down moves to the results only when rows are shown; with no current row the first view
        // row is made current so the keyboard lands on a row.
        if (!m_grid->isAttached() || m_grid->rowCount() == 0)
            return;
        if (m_grid->currentSourceRow() < 0)
            m_grid->setCurrentViewRow(0);
        m_grid->view()->setFocus();
    });
    connect(m_yukleyici, &ArkaPlanYukleyici::basladi, this, [this] {
        m_gosterge->goster();
        m_grid->detach();
        // Filters from the previous results are cleared before the new rows arrive.
        m_grid->clearFilters();
    });
    // Also runs on cancellation, where baslik is empty and the caption stays; the success flag is
    // ignored because the grid is reattached either way.
    connect(m_yukleyici, &ArkaPlanYukleyici::bitti, this, [this](const QString &baslik, bool) {
        if (!baslik.isEmpty())
            Q_EMIT baslikDegisti(baslik);
        // Re-enabling here lifts the lock that ara puts on the box for texts under three
        // characters.
        m_araedit->setEnabled(true);
        m_grid->attach(&m_stok);
        m_araedit->selectAll();
        m_araedit->setFocus();
        m_gosterge->gizle();
        // The layout is reapplied here because resizeEvent skips it while a search holds the box
        // disabled.
        StokKolonDuzenle(window()->width());
        Q_EMIT aramaBitti();
    });
}

StokSayfasi::~StokSayfasi()
{
    // The grid must not outlive the table it shows.
    m_grid->detach();
}

void StokSayfasi::gridKur()
{
    m_grid = new DataGrid(this);
    m_grid->setTitle(QStringLiteral("Stok listesi"));
    QList<GridColumn> kolonlar = stokKolonlari();
    for (GridColumn &c : kolonlar) {
        if (c.field != fiyatBilgisiKolonu)
            continue;
        // Only the price-info column gets a text function; it reads the other price columns of the
        // same row by name, so the table's column order does not matter.
        c.text = [this](const MemTable &t, int row) {
            // A type 4 user sees no campaign information, in the drawn cell either.
            const double kampanya = m_kampanyaGizli ? 0 : sayi(t, row, "KAMPFIYAT");
            return fiyatBilgisiMetni(sayi(t, row, "LISTEFIYAT1"), kampanya, sayi(t, row, "INDIRIM"),
                                     sayi(t, row, "NETFIYAT"), sayi(t, row, "KDVDAHIL"))
                .trimmed();
        };
        c.delegate = new MultiLineCellDelegate(Qt::AlignRight | Qt::AlignVCenter, 10);
    }
    m_grid->setColumns(kolonlar);
    m_grid->setHeaderHeight(40);
    m_grid->setRowHeight(40);
    QFont arial(QStringLiteral("Arial"));
    m_grid->setFont(arial);

    m_popstok = new QMenu(this);
    connect(m_popstok->addAction(QStringLiteral("Sepete Ekle")), &QAction::triggered, this, &StokSayfasi::satirSecildi);
    m_popstok->addSeparator();
    // These two open the order-history windows; the main window, which owns those, connects them.
    m_popstok->addAction(QStringLiteral("Sipariş Bakiyeleriniz"))->setObjectName(QStringLiteral("B1"));
    m_popstok->addSeparator();
    m_popstok->addAction(QStringLiteral("Siparişleri Göster"))->setObjectName(QStringLiteral("s3"));
    m_grid->setContextMenu(m_popstok);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &StokSayfasi::satirSecildi);
}

void StokSayfasi::kullaniciTipiniUygula(int musteriTipi)
{
    // Types 1 and 2 open the quantity columns. Type 4 hides KAMPFIYAT and K and sets
    // m_kampanyaGizli so later layouts and the price-info text keep the campaign price hidden.
    // Other types change nothing.
    if (musteriTipi == 1 || musteriTipi == 2) {
        miktarKolonlariniAc(*m_grid);
    } else if (musteriTipi == 4) {
        for (const char *f : {"KAMPFIYAT", "K"})
            kolonAyarla(*m_grid, QLatin1String(f), false, false);
        m_kampanyaGizli = true;
    }
}

void StokSayfasi::satirSecildi()
{
    const int satir = m_grid->currentSourceRow();
    // Guards against no current row, a grid detached during a load, an index past the table's end
    // and an unset sepeteEkle callback.
    if (satir < 0 || !m_grid->isAttached() || satir >= m_stok.rowCount() || !sepeteEkle)
        return;
    sepeteEkle(satir);
}

bool StokSayfasi::aramaBosta() const
{
    return m_araedit->isEnabled();
}

void StokSayfasi::ara()
{
    // A search while one runs replaces it: the loader drops the older answer, the newest text wins.
    if (sekmeyiAc)
        sekmeyiAc();
    const QString metin = m_araedit->text();
    // A text under three characters after trimming disables the box until bitti; longer texts
    // leave it enabled so a newer search can replace the running one. Example: "AB " trims to 2
    // and locks, "ABC" does not.
    if (metin.trimmed().size() < 3)
        m_araedit->setEnabled(false);
    // The session info is copied now, so the task uses this moment's values; each call builds a
    // fresh unique_ptr from that copy for the proxy.
    auto bilgi = std::make_shared<TSonucBilgisi>(m_sbilgi);
    m_yukleyici->baslat([metin, bilgi](TServerMethods1Client &proxy) {
        return proxy.StokAraKorven(metin, std::make_unique<TSonucBilgisi>(*bilgi));
    });
}

void StokSayfasi::SpeedButton1Click()
{
    // Temizle is ignored while a short-text search holds the box disabled.
    if (!m_araedit->isEnabled())
        return;
    m_yukleyici->iptalEt();
    // The grid is detached while rows are removed and then reattached; a table never opened is
    // left alone and the caption is not reset.
    if (m_stok.isOpen()) {
        m_grid->detach();
        m_stok.clearRows();
        m_grid->attach(&m_stok);
        Q_EMIT baslikDegisti(stokBasligi);
    }
    if (sekmeyiAc)
        sekmeyiAc();
    m_grid->clearFilters();
    m_araedit->clear();
    m_araedit->setFocus();
}

void StokSayfasi::cariDegisti()
{
    // A search started for the previous customer carries that customer's prices.
    m_yukleyici->iptalEt();
    if (m_stok.isOpen()) {
        m_grid->detach();
        m_stok.clearRows();
        m_grid->attach(&m_stok);
    }
    // Unlike Temizle, the caption is reset even if the table was never opened, and it carries an
    // explicit 0= count.
    Q_EMIT baslikDegisti(QStringLiteral("0=") + stokBasligi);
}

void StokSayfasi::StokKolonDuzenle(int pencereGenisligi)
{
    const StokKolonDuzeni duzen = stokKolonDuzeni(pencereGenisligi);
    // Updates are turned off while visibility and widths change, so the grid repaints once at the
    // end.
    setUpdatesEnabled(false);
    for (const QString &f : fiyatKolonlari) {
        // A type 4 user never sees the campaign price, whatever the width.
        const bool goster = duzen.fiyatKolonlari && !(m_kampanyaGizli && f == QLatin1String("KAMPFIYAT"));
        m_grid->setColumnVisible(f, goster);
    }
    m_grid->setColumnVisible(fiyatBilgisiKolonu, !duzen.fiyatKolonlari);
    m_grid->setRowHeight(duzen.satirYuksekligi);
    // The scrollbar width s is passed to setWeightRule with 10 added and taken off the price-info
    // column's 150 below. Example: s = 16 gives 26 and 134.
    const int s = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_grid->setWeightRule(0, s + 10);
    m_grid->applyWeights();
    // In the single price-column layout these fixed widths are set after the weights and override
    // them.
    if (!duzen.fiyatKolonlari) {
        m_grid->setColumnWidth(QStringLiteral("OEM1"), 80);
        m_grid->setColumnWidth(QStringLiteral("OEM2"), 70);
        m_grid->setColumnWidth(QStringLiteral("OEM3"), 70);
        m_grid->setColumnWidth(QStringLiteral("OZELKOD"), 60);
        m_grid->setColumnWidth(fiyatBilgisiKolonu, 150 - s);
    }
    setUpdatesEnabled(true);
}

void StokSayfasi::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resizes during a short-text search skip the layout; bitti applies it when that search ends.
    if (aramaBosta())
        StokKolonDuzenle(window()->width());
}
