/*
 * Hands out one key per customer and order content, and keeps it across failed tries until
 * gonderildi clears it.
 */
#include "app/basket/GonderimAnahtari.h"

#include "remote/SiparisAnahtari.h"

const QString &GonderimAnahtari::anahtar(int carino, const SiparisIcerigi &icerik)
{
    const std::pair<int, SiparisIcerigi> gonderim{carino, icerik};
    if (m_gonderim != gonderim) {
        m_gonderim = gonderim;
        m_anahtar = SiparisAnahtari::yeni();
    }
    return m_anahtar;
}

void GonderimAnahtari::gonderildi()
{
    m_gonderim.reset();
    m_anahtar.clear();
}
