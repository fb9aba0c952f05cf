/*
 * Builds the customer mail fields from the server's record for this workstation's id, and has the
 * server send them with the caller's title and text.
 */
#include "downloads/MailGonderimi.h"

#include "identity/WorkstationIdentity.h"
#include "remote/CallFrame.h"
#include "remote/TServerMethods1Client.h"

#include <exception>

bool MailGonder(DSConnection &con, const QString &baslik, const QString &konu)
{
    bool gonderildi = false;
    try {
        CallFrame::onCheckedConnection(con, [&](TServerMethods1Client &vekil) {
            const QString idsi = BilgisayarIdAl();
            const TMobilCariBilgisi *cari = vekil.MobilCariBilgisiGetir(0, idsi);
            // With no record, gonderildi stays false.
            if (!cari)
                return;
            const TServerMethods1Client::CariMailAlanlari alanlar{
                idsi,          baslik,       cari->CARIADI,      cari->ADRES1,  cari->ADRES2,
                cari->ILCE,    cari->SEHIR,  cari->TEL1,         cari->FAX1,    cari->VERGIDAIRESI,
                cari->VERGINO, cari->YETKILI, cari->KULLANICIADI, cari->SIFRE,  cari->MAIL,
                QString(), // kargoambar
            };
            vekil.MailGonserCariNormal(alanlar, konu);
            // Set only after the send has returned without throwing.
            gonderildi = true;
        });
    } catch (const std::exception &) {
        return false;
    }
    return gonderildi;
}
