/*
 * Builds the shared list page: a grid over one in-memory table, a busy indicator and a background
 * loader that fills the table. The loader's start signal shows the indicator and detaches and
 * freezes the grid. Its end signal lets the subclass work on the new rows through yuklendi,
 * attaches the grid again, calls gosterildi and then emits the caption and completion signals.
 * Subclasses start loads through yuklemeyiBaslat and read the focused row through odakliSatir.
 */
#include "HesapListesiSayfasi.h"

#include "MesgulGostergesi.h"
#include "widgets/DataGrid.h"
#include "widgets/GridFilterProxy.h"

#include <QVBoxLayout>

HesapListesiSayfasi::HesapListesiSayfasi(const QString &ad, const DSConnection &bagc,
                                         ArkaPlanYukleyici::HataPolitikasi politika, QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(ad);
    m_gosterge = new MesgulGostergesi(ad, this);
    m_grid = new DataGrid(this);
    m_grid->setTitle(ad);
    auto *dikey = new QVBoxLayout(this);
    dikey->setContentsMargins(0, 0, 0, 0);
    dikey->addWidget(m_grid);
    setFocusProxy(m_grid);

    // The loader is handed the address of m_tablo and fills it directly while the grid is detached
    // from it.
    m_yukleyici = new ArkaPlanYukleyici(bagc, {&m_tablo, ad, politika}, this);
    connect(m_yukleyici, &ArkaPlanYukleyici::basladi, this, [this] {
        m_gosterge->goster();
        m_grid->setEnabled(false);
        // Detaching before any row changes keeps the grid from reading the table while the loader
        // rewrites it.
        m_grid->detach();
        m_grid->setUpdatesEnabled(false);
    });
    connect(m_yukleyici, &ArkaPlanYukleyici::bitti, this, [this](const QString &baslik, bool basarili) {
        // yuklendi runs before attach, so a tab's own changes to the rows are already in place
        // when the grid first reads them.
        yuklendi(basarili);
        m_grid->attach(&m_tablo);
        m_grid->setUpdatesEnabled(true);
        m_grid->setEnabled(true);
        m_gosterge->gizle();
        gosterildi();
        // A failed load or an empty caption leaves the tab's previous caption as it was.
        if (basarili && !baslik.isEmpty())
            Q_EMIT baslikDegisti(baslik);
        Q_EMIT yuklemeBitti(basarili);
    });
}

HesapListesiSayfasi::~HesapListesiSayfasi()
{
    // The tab built on this page listens to the grid and its model, and it is gone by now: what
    // letting go of the table announces must not reach it. The grid must not outlive the table.
    m_grid->disconnect(this);
    m_grid->filterModel()->disconnect(this);
    m_grid->detach();
}

bool HesapListesiSayfasi::yukleniyor() const
{
    return m_yukleyici->calisiyor();
}

void HesapListesiSayfasi::yuklemeyiBaslat(const ArkaPlanYukleyici::Cagri &cagri)
{
    m_yukleyici->baslat(cagri);
}

int HesapListesiSayfasi::odakliSatir() const
{
    if (!m_grid->isAttached())
        return -1;
    const int satir = m_grid->currentSourceRow();
    // An unattached grid and a row outside 0..rowCount()-1 both give -1.
    return satir >= 0 && satir < m_tablo.rowCount() ? satir : -1;
}
