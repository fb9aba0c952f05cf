/*
 * Runs a repeat order. It asks the user to confirm, calls SiparisTekrarla, reads the per-line
 * answer into an added count and a list of skipped lines, reloads the basket if anything went in,
 * and reports the result. oku and mesajMetni are static helpers that work only on their argument;
 * calistir connects them to the dialog, the remote call and the basket.
 */
#include "orders/SiparisTekrari.h"

#include "identity/MesajGoster.h"
#include "identity/TSonucBilgisi.h"
#include "orders/SepetErisimi.h"
#include "orders/UzakCagri.h"
#include "remote/MemTable.h"
#include "remote/ResultSetReader.h"
#include "remote/TServerMethods1Client.h"

#include <QLocale>

namespace {
constexpr int listelenecekSatir = 25; // a message box longer than this runs off the screen
} // namespace

// Column indexes are looked up once by name. A missing column gives -1, and its values then read
// as empty text or 0, so an answer without NEDEN still lists the skipped lines, only without
// reasons.
SiparisTekrari::Sonuc SiparisTekrari::oku(const MemTable &cevap)
{
    Sonuc sonuc;
    const int eklendi = cevap.columnIndex(QStringLiteral("EKLENDI"));
    const int barkod = cevap.columnIndex(QStringLiteral("BARKOD"));
    const int stokadi = cevap.columnIndex(QStringLiteral("STOKADI"));
    const int miktar = cevap.columnIndex(QStringLiteral("MIKTAR"));
    const int neden = cevap.columnIndex(QStringLiteral("NEDEN"));
    const auto metin = [&](int satir, int kolon) {
        return kolon < 0 || cevap.isNull(satir, kolon) ? QString() : cevap.text(satir, kolon);
    };
    for (int r = 0; r < cevap.rowCount(); ++r) {
        // A line the answer does not call added was not added.
        if (eklendi >= 0 && !cevap.isNull(r, eklendi) && cevap.integer(r, eklendi) != 0) {
            ++sonuc.eklenen;
            continue;
        }
        sonuc.eklenmeyenler.append({metin(r, barkod), metin(r, stokadi), metin(r, neden),
                                    miktar < 0 || cevap.isNull(r, miktar) ? 0.0 : cevap.real(r, miktar)});
    }
    return sonuc;
}

QString SiparisTekrari::mesajMetni(const Sonuc &sonuc)
{
    // Example: 3 added and 30 skipped give the count sentence, a heading for 30 lines, the first
    // 25 skipped lines, and "... ve 5 satır daha.".
    QString metin = sonuc.eklenen > 0 ? QStringLiteral("%1 satır sepete eklendi.").arg(sonuc.eklenen)
                                      : QStringLiteral("Siparişin hiçbir satırı sepete eklenemedi.");
    if (sonuc.eklenmeyenler.isEmpty())
        return metin;
    metin += QStringLiteral("\r\n\r\nEklenemeyen %1 satır:").arg(sonuc.eklenmeyenler.size());
    const QLocale yerel;
    for (int i = 0; i < sonuc.eklenmeyenler.size() && i < listelenecekSatir; ++i) {
        const Eklenmeyen &e = sonuc.eklenmeyenler.at(i);
        // Quantities use up to 15 significant digits in the default locale: 2 prints as 2, and 1.5
        // prints with the locale's decimal mark.
        QString satir = QStringLiteral("\r\n- %1 %2 (%3 adet)").arg(e.barkod, e.stokadi, yerel.toString(e.miktar, 'g', 15));
        if (!e.neden.isEmpty())
            satir += QStringLiteral(": ") + e.neden;
        metin += satir;
    }
    if (sonuc.eklenmeyenler.size() > listelenecekSatir)
        metin += QStringLiteral("\r\n... ve %1 satır daha.").arg(sonuc.eklenmeyenler.size() - listelenecekSatir);
    return metin;
}

bool SiparisTekrari::calistir(const DSConnection &bagc, const TSonucBilgisi &sbilgi, int idno,
                              SepetErisimi &sepet)
{
    if (MesajGoster(QStringLiteral("%1 numaralı siparişin satırları bugünkü fiyatlarla sepete eklensin mi?").arg(idno),
                    mesaj::Soru, mesaj::SetEvetHayir, mesaj::DugmeEvet)
        != mesaj::SonucEvet)
        return false;
    MemTable cevap;
    bool cagrildi = false;
    auto bilgi = bilgiKopyasi(sbilgi);
    // HatalariRaporla shows any error itself. `cagrildi` then stays false and the method returns
    // with no second message.
    HatalariRaporla([&] {
        cagrildi = UzakCagir(bagc, 1, [&](TServerMethods1Client &p) {
            CopyResultSet(p.SiparisTekrarla(std::move(bilgi), idno), cevap);
        });
    });
    if (!cagrildi)
        return false;
    const Sonuc sonuc = oku(cevap);
    // The basket is reloaded before the message, so it already shows the new lines while the user
    // reads it.
    if (sonuc.eklenen > 0)
        sepet.SepetAl();
    // Uyari when any line was skipped, Bilgi otherwise. With nothing added and nothing skipped,
    // the text is only the "hiçbir satırı" sentence, shown as Bilgi.
    MesajGoster(mesajMetni(sonuc), sonuc.eklenmeyenler.isEmpty() ? mesaj::Bilgi : mesaj::Uyari, mesaj::SetTamam,
                mesaj::DugmeTamam);
    return sonuc.eklenen > 0;
}
