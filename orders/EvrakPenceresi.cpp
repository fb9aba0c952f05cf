/*
 * Base dialog of the document windows. The constructor creates the grid and both buttons, and a
 * subclass then calls yerlesimiKur to place them, so nothing sits in a layout before that call.
 */
#include "orders/EvrakPenceresi.h"

#include "orders/PencereDugmesi.h"
#include "widgets/ExcelKaydet.h"
#include "identity/MesajGoster.h"
#include "widgets/DataGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

EvrakPenceresi::EvrakPenceresi(const QString &baslik, const QList<GridColumn> &kolonlar, QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(baslik);
    setSizeGripEnabled(true);

    m_grid = new DataGrid(this);
    // The object names match the accessors cxGrid, Button1 and Button2.
    m_grid->setObjectName(QStringLiteral("cxGrid"));
    m_grid->setTitle(baslik);
    m_grid->setColumns(kolonlar);
    m_grid->setRowHeight(40);
    m_grid->setHeaderHeight(40);

    m_kapat = pencereDugmesi(this, QStringLiteral("Kapat"), QStringLiteral("Button1"));
    m_excel = pencereDugmesi(this, QStringLiteral("Excel Kaydet"), QStringLiteral("Button2"));
    connect(m_kapat, &QPushButton::clicked, this, &QDialog::close);
    connect(m_excel, &QPushButton::clicked, this, &EvrakPenceresi::Button2Click);
}

void EvrakPenceresi::yerlesimiKur(QWidget *solTus, QWidget *altPanel)
{
    // Passing `this` installs the layout on the dialog; the stretch of 1 gives the grid all extra
    // height.
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(m_grid, 1);
    auto *alt = new QHBoxLayout;
    if (solTus)
        alt->addWidget(solTus, 0, Qt::AlignBottom);
    if (altPanel)
        alt->addWidget(altPanel, 1);
    else
        alt->addStretch(1);
    auto *tuslar = new QVBoxLayout;
    // The stretch pushes both buttons to the bottom of the row, level with solTus.
    tuslar->addStretch();
    tuslar->addWidget(m_kapat);
    tuslar->addWidget(m_excel);
    alt->addLayout(tuslar);
    duzen->addLayout(alt);
    m_grid->setFocus();
}

void EvrakPenceresi::Button2Click()
{
    ExcelKaydet(this, *m_grid, m_kayitYoluSorucu);
}
