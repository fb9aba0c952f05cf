/*
 * Builds the base dialog shared by the order-line windows. The constructor creates the grid, set
 * up for the given window kind, and the two bottom buttons, but they are laid out only when
 * yerlesimiKur is called. ekranGenisligi and ekranaYerlestir, both protected, size the window
 * against the screen it is on.
 */
#include "orders/SiparisSatirPenceresi.h"

#include "orders/PencereDugmesi.h"
#include "widgets/ExcelKaydet.h"
#include "identity/MesajGoster.h"
#include "widgets/DataGrid.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

SiparisSatirPenceresi::SiparisSatirPenceresi(SatirPenceresi tur, const QString &baslik, QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(baslik);
    setSizeGripEnabled(true);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("cxGrid"));
    m_grid->setTitle(baslik);
    m_grid->setColumns(siparisSatirKolonlari(tur));
    m_grid->setRowHeight(40);
    m_grid->setHeaderHeight(40);
    // Footer: a row count under VERILISTARIHI and sums under MIKTAR and KALAN. All three fields
    // are columns in every window.
    m_grid->setFooterItems({{QStringLiteral("VERILISTARIHI"), DataGrid::FooterItem::Count},
                            {QStringLiteral("MIKTAR"), DataGrid::FooterItem::Sum},
                            {QStringLiteral("KALAN"), DataGrid::FooterItem::Sum}});

    m_kapat = pencereDugmesi(this, QStringLiteral("Kapat"), QStringLiteral("Button1"));
    m_excel = pencereDugmesi(this, QStringLiteral("Excel Kaydet"), QStringLiteral("Button2"));
    connect(m_kapat, &QPushButton::clicked, this, &SiparisSatirPenceresi::Button1Click);
    connect(m_excel, &QPushButton::clicked, this, &SiparisSatirPenceresi::Button2Click);
}

void SiparisSatirPenceresi::yerlesimiKur(QWidget *gridAlti, QWidget *altPanel)
{
    // The dialog takes this layout as its own, so the method is meant to be called once per
    // window.
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(m_grid, 1);
    if (gridAlti)
        duzen->addWidget(gridAlti);

    auto *tuslar = new QVBoxLayout;
    // The stretch above pushes the two buttons to the bottom of their column.
    tuslar->addStretch();
    tuslar->addWidget(m_kapat);
    tuslar->addWidget(m_excel);
    auto *alt = new QHBoxLayout;
    if (altPanel)
        alt->addWidget(altPanel, 1);
    else
        alt->addStretch(1);
    alt->addLayout(tuslar);
    duzen->addLayout(alt);
    m_grid->setFocus();
}

int SiparisSatirPenceresi::ekranGenisligi() const
{
    // Falls back to the primary screen, and gives 0 when there is no screen at all.
    const QScreen *ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    return ekran ? ekran->geometry().width() : 0;
}

void SiparisSatirPenceresi::ekranaYerlestir()
{
    const QScreen *ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ekran)
        return;
    const QRect alan = ekran->geometry();
    // Example: a 1920×1080 screen gives a 1820×930 window at (50, 50), leaving 50 px free on the
    // right and 100 below.
    resize(alan.width() - 100, alan.height() - 150);
    move(alan.topLeft() + QPoint(50, 50));
}

void SiparisSatirPenceresi::Button1Click()
{
    close();
}

void SiparisSatirPenceresi::Button2Click()
{
    ExcelKaydet(this, *m_grid, m_kayitYoluSorucu);
}
