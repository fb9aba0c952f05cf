#pragma once

#include "identity/TSonucBilgisi.h"
#include "platform/CancelFlag.h"

#include <QString>

#include <functional>

class DSConnection;

// What became of one document download.
struct BelgeIndirmeSonucu
{
    enum Durum {
        Bos,        // the server announced 0 bytes: nothing saved
        BoyHatali,  // fewer or more bytes arrived than announced: nothing saved
        Hatali,     // the call, the reading or the saving failed: see `hata`
        Kaydedildi, // saved as `yol`, whose file name is `adi`
        Vazgecildi, // given up on request: nothing saved
    };
    Durum durum = Hatali;
    QString hata; // the error's class name, ": " and its message
    QString adi;
    QString yol;
};

// Bytes received so far and the size the server announced, after each piece.
using BelgeIlerlemesi = std::function<void(qint64 alinan, qint64 boy)>;

// Downloads document `sirano` through BelgeIndir2 on `bag`, read in pieces of 1 KiB with
// `ilerleme` after each, and saves it on the desktop under the server's name (BelgeKaydet).
// Runs on a worker; nothing of a window is touched. A request to cancel is seen after the next
// piece. Errors after the connection is open end in the result; an error of opening `bag` is
// raised.
BelgeIndirmeSonucu BelgeyiIndir(DSConnection &bag, int sirano, const TSonucBilgisi &bilgi,
                                const BelgeIlerlemesi &ilerleme, const platform::CancelFlag &iptal);
