/*
 * Shows a collection's rows in the grid. When dekontAyarla was given a connection and a receipt
 * number above 0, "PDF Al" downloads the virtual POS receipt to SanalPosDekontu::yol and opens it
 * with the platform's default handler.
 */
#include "orders/Tayrinti_tahsilat.h"

#include "orders/EvrakKolonlari.h"
#include "orders/SanalPosDekontu.h"
#include "orders/UzakCagri.h"
#include "platform/ShellOpen.h"
#include "remote/TableHelpers.h"
#include "widgets/DataGrid.h"

#include <QFile>
#include <QPushButton>

Tayrinti_tahsilat::Tayrinti_tahsilat(QWidget *owner)
    : EvrakPenceresi(QStringLiteral("Evrak Ayrıntı"), tahsilatKolonlari(), owner)
{
    m_belgeyaz = new QPushButton(QStringLiteral("PDF Al"), this);
    m_belgeyaz->setObjectName(QStringLiteral("belgeyaz"));
    m_belgeyaz->setAutoDefault(false);
    m_belgeyaz->setMinimumHeight(36);
    m_belgeyaz->hide();
    connect(m_belgeyaz, &QPushButton::clicked, this, &Tayrinti_tahsilat::belgeyazClick);
    yerlesimiKur(m_belgeyaz, nullptr);
    resize(900, 400);
}

void Tayrinti_tahsilat::EnIyile()
{
    // The amounts are formatted before the grid is attached, so the columns are fitted to the
    // formatted text.
    FloatFormatla(TAH);
    cxGrid()->attach(&TAH);
    cxGrid()->fitColumnsToContent();
}

void Tayrinti_tahsilat::dekontAyarla(const DSConnection *con, int sirano)
{
    m_con = con;
    m_sirano = sirano;
    m_belgeyaz->setVisible(con && sirano > 0);
}

void Tayrinti_tahsilat::belgeyazClick()
{
    if (!m_con || m_sirano <= 0)
        return;
    const QString yol = SanalPosDekontu::yol(m_sirano);
    // An old receipt must never be opened in place of a failed download.
    QFile::remove(yol);
    // If the download fails, no file exists at `yol`, because the old one was removed above. The
    // existence check then skips opening anything.
    HatalariRaporla([&] { SanalPosDekontu::indir(*m_con, m_sirano, yol); });
    if (QFile::exists(yol))
        platform::openFile(yol);
}
