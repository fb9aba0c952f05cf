/*
 * Builds two tab pages. The first is a product grid that loads either the new-stock list or the
 * campaign list through an ArkaPlanYukleyici that is handed m_tablo. The second is an
 * announcements list whose pictures are fetched on a worker task. For the product page, yukle
 * picks the server call by Tur, and the loader's basladi and bitti signals bracket each load by
 * detaching and reattaching the grid. The announcements page allows one load at a time through
 * m_calisiyor. It gathers results into a shared Sonuc on the worker and touches the table only in
 * the finishing step. Double-clicks and Enter are routed to callbacks that the owner sets.
 */
#include "VitrinSayfasi.h"

#include "ArkaPlanYukleyici.h"
#include "GridKolonAyari.h"
#include "MesgulGostergesi.h"
#include "StokKolonlari.h"
#include "identity/MesajGoster.h"
#include "identity/TSonucBilgisi.h"
#include "platform/Task.h"
#include "remote/CallFrame.h"
#include "remote/DSConnection.h"
#include "remote/DSException.h"
#include "remote/TServerMethods1Client.h"
#include "widgets/DataGrid.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Shown only when the announcements call could not connect at all; a server error reply shows its
// own text instead.
const QString baglantiMesaji = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
}

VitrinSayfasi::VitrinSayfasi(Tur tur, const DSConnection &bagc, const TSonucBilgisi &sbilgi, QWidget *parent)
    : QWidget(parent), m_tur(tur), m_sbilgi(sbilgi)
{
    const bool yeni = tur == Tur::Yeniler;
    const QString ad = yeni ? QStringLiteral("Yeni Stoklar") : QStringLiteral("Kampanyalı Stoklar");
    setAccessibleName(ad);
    m_gosterge = new MesgulGostergesi(ad, this);
    m_grid = new DataGrid(this);
    m_grid->setTitle(ad);
    // The same yeni flag also picks the fonts, the row sizing and the loader's name, so the two
    // kinds differ only through Tur.
    m_grid->setColumns(yeni ? yeniStokKolonlari() : kampanyaKolonlari());
    if (yeni) {
        QFont tahoma(QStringLiteral("Tahoma"));
        tahoma.setPixelSize(13);
        m_grid->setFont(tahoma);
        // Cells and headers grow to fit their text, so long part names are read in full.
        m_grid->setHeaderFitsText(55);
        m_grid->setRowsFitText(true);
        m_grid->setFitToWidth(true);
    } else {
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(11);
        m_grid->setFont(arial);
        m_grid->setRowHeight(55);
        m_grid->setHeaderHeight(40);
    }
    auto *dikey = new QVBoxLayout(this);
    dikey->setContentsMargins(0, 0, 0, 0);
    dikey->addWidget(m_grid);

    // The loader gets the table to fill and a name; for campaigns that name is "Kampanyalı", not
    // the page caption.
    m_yukleyici = new ArkaPlanYukleyici(bagc, {&m_tablo, yeni ? QStringLiteral("Yeni Stoklar") : QStringLiteral("Kampanyalı")},
                                        this);
    // While a load runs, the grid is disabled and detached from m_tablo, so it does not show the
    // table during the refill.
    connect(m_yukleyici, &ArkaPlanYukleyici::basladi, this, [this] {
        m_gosterge->goster();
        m_grid->setEnabled(false);
        m_grid->detach();
    });
    // The bool result is ignored, so the grid is reattached and re-enabled after a failed load
    // too. An empty caption leaves the tab title as it was.
    connect(m_yukleyici, &ArkaPlanYukleyici::bitti, this, [this](const QString &baslik, bool) {
        if (!baslik.isEmpty())
            Q_EMIT baslikDegisti(baslik);
        m_grid->attach(&m_tablo);
        m_grid->setEnabled(true);
        m_gosterge->gizle();
        // Campaign widths depend on the loaded content and the screen, so they are worked out
        // again after every load.
        if (m_tur == Tur::Kampanyali)
            KampanyaKolonGenislik();
        Q_EMIT yuklemeBitti();
    });
    // A row outside m_tablo's current range, or an unset sepeteEkle, makes the double-click do
    // nothing.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this](int satir) {
        if (satir >= 0 && satir < m_tablo.rowCount() && sepeteEkle)
            sepeteEkle(m_tablo, satir);
    });
}

// m_tablo is a member and is destroyed before QWidget's destructor deletes the child grid, so the
// grid's link to it is dropped here first.
VitrinSayfasi::~VitrinSayfasi()
{
    // The grid must not outlive the table it shows.
    m_grid->detach();
}

void VitrinSayfasi::yukle()
{
    // The account number and customer type are copied into the lambda, so the server call uses the
    // values read at the moment yukle was called.
    const int carino = m_sbilgi.CARINO;
    if (m_tur == Tur::Yeniler) {
        m_yukleyici->baslat([carino](TServerMethods1Client &p) { return p.YenilerVer(carino); });
    } else {
        const int tip = m_sbilgi.MusteriTipi;
        m_yukleyici->baslat([carino, tip](TServerMethods1Client &p) { return p.KampanyaliVer(carino, tip); });
    }
}

// Types 1 and 2 open the quantity columns. Type 4 on the new-products page sets columns K and
// KAMPFIYAT with both flags false. Any other type, or type 4 on the campaign page, changes
// nothing.
void VitrinSayfasi::kullaniciTipiniUygula(int musteriTipi)
{
    if (musteriTipi == 1 || musteriTipi == 2) {
        miktarKolonlariniAc(*m_grid);
    } else if (musteriTipi == 4 && m_tur == Tur::Yeniler) {
        for (const char *f : {"K", "KAMPFIYAT"})
            kolonAyarla(*m_grid, QLatin1String(f), false, false);
    }
}

void VitrinSayfasi::KampanyaKolonGenislik()
{
    // Uses the screen the widget is on, or the primary screen before it has one. The test is on
    // the whole screen's width, not the window's: a 1280-wide screen gets weight 30 on column 0,
    // while a 1152-wide one fits columns to their content.
    const QScreen *ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (ekran && ekran->geometry().width() > 1152) {
        m_grid->setWeightRule(0, 30);
        m_grid->applyWeights();
    } else {
        m_grid->fitColumnsToContent();
    }
}

void VitrinSayfasi::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The grid is disabled only between basladi and bitti, so no widths are recomputed against a
    // detached grid during a load.
    if (m_tur == Tur::Kampanyali && m_grid->isEnabled())
        KampanyaKolonGenislik();
}

DuyurularSayfasi::DuyurularSayfasi(const DSConnection &bagc, QWidget *parent) : QWidget(parent), m_bagc(bagc)
{
    setAccessibleName(QStringLiteral("Duyurular"));
    m_gosterge = new MesgulGostergesi(QStringLiteral("Duyurular"), this);
    // Three columns: column 0 holds the picture, and the hidden columns 1 and 2 keep the title and
    // search text that duyuruAc reads.
    m_liste = new QTableWidget(0, 3, this);
    m_liste->setAccessibleName(QStringLiteral("Duyuru listesi"));
    m_liste->horizontalHeader()->hide();
    m_liste->verticalHeader()->hide();
    // A width of 605 and a row height of 405 leave a small margin around pictures scaled into
    // 600×400.
    m_liste->setColumnWidth(0, 605);
    m_liste->setColumnHidden(1, true);
    m_liste->setColumnHidden(2, true);
    m_liste->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_liste->verticalHeader()->setDefaultSectionSize(405);
    m_liste->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setIconSize(QSize(600, 400));
    auto *dikey = new QVBoxLayout(this);
    dikey->setContentsMargins(0, 0, 0, 0);
    dikey->addWidget(m_liste);
    connect(m_liste, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { duyuruAc(row); });
    // Enter opens the focused announcement as the double-click does. Not the view's `activated`:
    // on desktops that open items with one click it would open them on every click.
    for (const QKeyCombination tus : {QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Enter)}) {
        auto *kisayol = new QShortcut(QKeySequence(tus), m_liste);
        // WidgetShortcut makes Enter act only while the list itself has focus.
        kisayol->setContext(Qt::WidgetShortcut);
        connect(kisayol, &QShortcut::activated, this, [this] { duyuruAc(m_liste->currentRow()); });
    }
}

void DuyurularSayfasi::yukle()
{
    if (m_calisiyor)
        return; // one load at a time
    m_calisiyor = true;
    m_gosterge->goster();
    m_liste->setEnabled(false);
    // Painting stays off until the finishing step has rebuilt the rows.
    m_liste->setUpdatesEnabled(false);

    struct Sonuc
    {
        bool baglandi = false;
        bool alindi = false;
        QString hata;
        QList<std::tuple<QByteArray, QString, QString>> ekranlar; // picture, title, search text
    };
    // The result lives in a shared object that both the worker and the finishing lambda hold. The
    // worker talks through its own clone of the connection, owned by the shared_ptr, not through
    // m_bagc.
    auto sonuc = std::make_shared<Sonuc>();
    auto kopya = std::shared_ptr<DSConnection>(m_bagc.clone());
    platform::Task::run(
        this,
        [sonuc, kopya] {
            try {
                // baglandi takes onOwnClone's return value. alindi becomes true only when the
                // server returns a list, even an empty one.
                sonuc->baglandi = CallFrame::onOwnClone(*kopya, 0, [&](TServerMethods1Client &p) {
                    if (const TAcilisEkranlariki *liste = p.AcilisEkranlarVer2()) {
                        for (const auto &e : liste->Ekranlar) {
                            // Null entries are skipped. An entry with no picture text keeps an
                            // empty QByteArray and later gets no picture.
                            if (e)
                                sonuc->ekranlar.append({e->Resim.isEmpty() ? QByteArray() : HexCoz(e->Resim), e->Baslik, e->Arama});
                        }
                        sonuc->alindi = true;
                    }
                });
            } catch (const DSException &e) {
                // A DSException means the server was reached but replied with an error. The
                // message is kept and alindi stays false, so the rows already shown are left in
                // place.
                sonuc->baglandi = true;
                sonuc->hata = e.message();
            }
        },
        [this, sonuc] {
            // The flag is cleared first so a later yukle can start again whatever this result was.
            m_calisiyor = false;
            // Old rows are replaced only when a list arrived; on any failure the previous list
            // stays.
            if (sonuc->alindi) {
                m_liste->setRowCount(0);
                for (const auto &[resim, baslik, arama] : sonuc->ekranlar) {
                    const int row = m_liste->rowCount();
                    m_liste->insertRow(row);
                    auto *hucre = new QTableWidgetItem;
                    QPixmap pixmap;
                    // A picture that does not decode leaves the cell without an image, while the
                    // title still gives it an accessible text.
                    if (!resim.isEmpty() && pixmap.loadFromData(resim))
                        hucre->setData(Qt::DecorationRole, pixmap.scaled(600, 400, Qt::KeepAspectRatio, Qt::SmoothTransformation));
                    hucre->setData(Qt::AccessibleTextRole, baslik);
                    m_liste->setItem(row, 0, hucre);
                    m_liste->setItem(row, 1, new QTableWidgetItem(baslik));
                    m_liste->setItem(row, 2, new QTableWidgetItem(arama));
                }
            }
            m_liste->setUpdatesEnabled(true);
            m_liste->setEnabled(true);
            m_gosterge->gizle();
            Q_EMIT yuklemeBitti();
            // Messages come after the list is re-enabled and yuklemeBitti is emitted. A failed
            // connection takes precedence over a server error text.
            if (!sonuc->baglandi)
                MesajGoster(baglantiMesaji, mesaj::Hata, mesaj::SetTamam, mesaj::DugmeTamam);
            else if (!sonuc->hata.isEmpty())
                MesajGoster(sonuc->hata, mesaj::Hata, mesaj::SetTamam, mesaj::DugmeTamam);
        });
}

void DuyurularSayfasi::duyuruAc(int satir)
{
    // Rows outside the list, or without a search-text item, are ignored.
    if (satir < 0 || satir >= m_liste->rowCount() || !m_liste->item(satir, 2))
        return;
    const QString arama = m_liste->item(satir, 2)->text();
    if (arama.trimmed().isEmpty())
        return;
    // The two marker texts jump to tab 0 or 1. If sekmeAc is unset they do nothing and are not
    // searched for. Any other non-blank text goes to ara.
    if (arama == QStringLiteral("#KAMPANYA#")) {
        if (sekmeAc)
            sekmeAc(0);
    } else if (arama == QStringLiteral("#YENİ#")) {
        if (sekmeAc)
            sekmeAc(1);
    } else if (ara) {
        ara(arama);
    }
}
