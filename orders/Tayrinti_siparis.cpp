/*
 * Builds the order detail window. The constructor attaches the grid to the window's own table and
 * hides "Tekrar Sipariş" until the opener supplies an action. sepetiDoldur swaps in new rows, and
 * SepetHesapla fills the bottom panel and centres the window on its owner.
 */
#include "orders/Tayrinti_siparis.h"

#include "orders/PencereDugmesi.h"
#include "orders/SiparisAltPaneli.h"
#include "orders/SiparisToplami.h"
#include "widgets/DataGrid.h"

#include <QPushButton>

namespace {
constexpr int genislikPayi = 30;
} // namespace

Tayrinti_siparis::Tayrinti_siparis(QWidget *owner)
    : SiparisSatirPenceresi(SatirPenceresi::SiparisAyrintisi, QStringLiteral("Sipariş Ayrıntısı"), owner)
{
    setObjectName(QStringLiteral("ayrinti_siparis"));
    m_alt = new SiparisAltPaneli(this);
    m_tekrar = pencereDugmesi(this, QStringLiteral("Tekrar Sipariş"), QStringLiteral("tekrarsiparis"));
    m_tekrar->hide();
    connect(m_tekrar, &QPushButton::clicked, this, [this] {
        if (m_tekrarla)
            m_tekrarla();
    });
    yerlesimiKur(m_tekrar, m_alt);
    // Weights at every width.
    cxGrid()->setWeightRule(0, genislikPayi);
    cxGrid()->setLayoutOnResize(true);
    cxGrid()->attach(&m_sepet);
}

Tayrinti_siparis::~Tayrinti_siparis()
{
    // The grid must not outlive the table it shows.
    cxGrid()->detach();
}

void Tayrinti_siparis::sepetiDoldur(MemTable satirlar)
{
    // The grid is detached during the move-assignment, so it never reads the table while its
    // contents are being replaced. It is then reattached to the same object.
    cxGrid()->detach();
    m_sepet = std::move(satirlar);
    cxGrid()->attach(&m_sepet);
    KolonGenislikleri();
}

void Tayrinti_siparis::SepetHesapla()
{
    m_alt->toplamlariGoster(SiparisToplamHesapla(m_sepet));
    m_alt->siparisBilgileriniGoster(asagi);
    ekranaYerlestir();
    if (QWidget *sahip = parentWidget()) {
        const QRect ana = sahip->window()->frameGeometry();
        // Puts the window's centre on the centre of the frame of the owner's top-level window.
        move(ana.center() - rect().center());
    }
}

void Tayrinti_siparis::KolonGenislikleri()
{
    cxGrid()->layoutColumns();
}

void Tayrinti_siparis::setTekrarla(std::function<void()> tekrarla)
{
    m_tekrarla = std::move(tekrarla);
    m_tekrar->setVisible(bool(m_tekrarla));
}
