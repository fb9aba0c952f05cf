/*
 * Runs one remote table load on a worker task against a cloned connection, then on the UI thread
 * swaps the filled private table into the screen's table and reports through bitti. baslat copies
 * the screen table's columns into a fresh YuklemeSonucu and clones the connection on the calling
 * thread before handing both to platform::Task::run. Both iptalEt and a newer baslat bump m_nesil,
 * so an older completion sees a different generation and returns without effect. m_calisiyor is
 * set by baslat and cleared by the newest completion or by iptalEt.
 */
#include "ArkaPlanYukleyici.h"

#include "identity/MesajGoster.h"
#include "platform/Task.h"
#include "remote/CallFrame.h"
#include "remote/DSConnection.h"
#include "remote/DSException.h"
#include "remote/MemTable.h"
#include "remote/ResultSetReader.h"
#include "remote/TableHelpers.h"

#include <memory>

namespace {
const QString baglantiMesaji = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// Shared by the task and the completion; baglandi stays false only when onOwnClone returns false
// without throwing, and yuklendi is set only after the copy and formatting finished.
struct YuklemeSonucu
{
    MemTable tablo;
    bool baglandi = false;
    bool yuklendi = false;
    QString hata;
};

// The private table starts with the screen table's column definitions, so the copy keeps the
// same rule (columns by position, a name clash fails) as a copy straight into it would.
void kolonlariAl(const MemTable &kaynak, MemTable &hedef)
{
    for (int c = 0; c < kaynak.columnCount(); ++c) {
        hedef.addColumn(kaynak.columnDesc(c));
        hedef.setDisplayFormat(c, kaynak.displayFormat(c));
    }
}
} // namespace

ArkaPlanYukleyici::ArkaPlanYukleyici(const DSConnection &bagc, Ayar ayar, QObject *parent)
    : QObject(parent), m_bagc(bagc), m_ayar(std::move(ayar))
{
}

bool ArkaPlanYukleyici::baslat(const Cagri &cagri)
{
    // Under Degistir a running load does not block a new one: the generation bump below turns the
    // older completion into a no-op.
    if (m_calisiyor && m_ayar.yeniden == YenidenBaslatma::YokSay)
        return false;
    m_calisiyor = true;
    const quint64 nesil = ++m_nesil;
    Q_EMIT basladi();

    auto sonuc = std::make_shared<YuklemeSonucu>();
    kolonlariAl(*m_ayar.tablo, sonuc->tablo);
    // The clone is made on the UI thread: the main connection is only ever touched there.
    auto kopya = std::shared_ptr<DSConnection>(m_bagc.clone());
    platform::Task::run(
        this,
        [sonuc, kopya, cagri] {
            try {
                // A DSException or std::exception from the call or the copy counts as connected
                // with an error text; other exception types are not caught here.
                sonuc->baglandi = CallFrame::onOwnClone(*kopya, 0, [&](TServerMethods1Client &proxy) {
                    CopyResultSet(cagri(proxy), sonuc->tablo);
                    FloatFormatla(sonuc->tablo);
                    sonuc->yuklendi = true;
                });
            } catch (const DSException &e) {
                sonuc->baglandi = true;
                sonuc->hata = e.message();
            } catch (const std::exception &e) {
                sonuc->baglandi = true;
                sonuc->hata = QString::fromUtf8(e.what());
            }
        },
        [this, sonuc, nesil] {
            if (nesil != m_nesil)
                return; // superseded or cancelled: nothing of it is shown
            m_calisiyor = false;
            const bool basarili = sonuc->yuklendi;
            QString baslik;
            if (basarili) {
                // The swap puts the new rows into the screen table and leaves the old ones in
                // sonuc, freed with it. Example: 120 rows with baslik "Stok Listesi" give the
                // caption "120=Stok Listesi".
                std::swap(*m_ayar.tablo, sonuc->tablo);
                baslik = QString::number(m_ayar.tablo->rowCount()) + QLatin1Char('=') + m_ayar.baslik;
            } else if (m_ayar.politika == HataPolitikasi::BaglantiMesajiVeBosalt) {
                if (m_ayar.tablo->isOpen())
                    m_ayar.tablo->clearRows();
                baslik = m_ayar.baslik;
            }
            Q_EMIT bitti(baslik, basarili);
            if (basarili)
                return;
            // A failed connection always shows the connection message; an error on a working
            // connection shows its own text only under HataMetniyle.
            if (!sonuc->baglandi || m_ayar.politika == HataPolitikasi::BaglantiMesajiVeBosalt)
                MesajGoster(baglantiMesaji, mesaj::Hata, mesaj::SetTamam, mesaj::DugmeTamam);
            else
                MesajGoster(sonuc->hata, mesaj::Hata, mesaj::SetTamam, mesaj::DugmeTamam);
        });
    return true;
}

void ArkaPlanYukleyici::iptalEt()
{
    if (!m_calisiyor)
        return;
    // Bumping the generation is what drops the running load: its completion finds a different
    // m_nesil and returns before touching the table.
    ++m_nesil;
    m_calisiyor = false;
    Q_EMIT bitti(QString(), false);
}
