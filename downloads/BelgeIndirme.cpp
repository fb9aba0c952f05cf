/*
 * Asks the server for one document through BelgeIndir2 on a handed connection, then copies its
 * stream in 1 KiB pieces. After each piece it reports progress and checks for a cancel, and at the
 * end it saves the bytes on the desktop with BelgeKaydet. A cancel becomes Vazgecildi. Any other
 * error raised inside the call leaves durum at its Hatali default and fills `hata` as "class:
 * message".
 */
#include "downloads/BelgeIndirme.h"

#include "downloads/BelgeHatasi.h"
#include "downloads/BelgeKaydi.h"
#include "remote/CallFrame.h"
#include "remote/DSException.h"
#include "remote/RemoteStream.h"
#include "remote/TServerMethods1Client.h"

#include <QFileInfo>

#include <memory>

namespace {
constexpr int ParcaBoyu = 1024;

// It does not derive from std::exception, so the last handler below can never take a cancel for an
// error.
struct IptalEdildi
{
};

QString hataMetni(const QString &sinif, const QString &mesaj)
{
    return sinif + QStringLiteral(": ") + mesaj;
}
} // namespace

BelgeIndirmeSonucu BelgeyiIndir(DSConnection &bag, int sirano, const TSonucBilgisi &bilgi,
                                const BelgeIlerlemesi &ilerleme, const platform::CancelFlag &iptal)
{
    BelgeIndirmeSonucu sonuc;
    CallFrame::onHandedConnection(bag, [&](TServerMethods1Client &vekil) {
        try {
            qint64 boy = 0;
            QString adi;
            RemoteStream *akis = vekil.BelgeIndir2(sirano, boy, adi, std::make_unique<TSonucBilgisi>(bilgi));
            if (boy == 0) {
                sonuc.durum = BelgeIndirmeSonucu::Bos;
                return;
            }
            const auto veri = KopyalaAkis(akis, boy, ParcaBoyu, [&](qint64 alinan) {
                if (iptal.isCancelled())
                    throw IptalEdildi{};
                if (ilerleme)
                    ilerleme(alinan, boy);
            });
            if (!veri) {
                sonuc.durum = BelgeIndirmeSonucu::BoyHatali;
                return;
            }
            sonuc.yol = BelgeKaydet(MasaustuKlasoru(), adi, *veri);
            // Taken from the saved path, so it is the cleaned name: a server name of
            // ..\x\.rapor.pdf is shown as rapor.pdf.
            sonuc.adi = QFileInfo(sonuc.yol).fileName();
            sonuc.durum = BelgeIndirmeSonucu::Kaydedildi;
        } catch (const IptalEdildi &) {
            sonuc.durum = BelgeIndirmeSonucu::Vazgecildi;
        } catch (const DSException &e) {
            sonuc.hata = hataMetni(e.className(), e.message());
        } catch (const BelgeHatasi &e) {
            sonuc.hata = hataMetni(BelgeHatasi::sinifAdi(), e.mesaj());
        } catch (const std::exception &e) {
            sonuc.hata = hataMetni(QStringLiteral("Exception"), QString::fromUtf8(e.what()));
        }
    });
    return sonuc;
}
