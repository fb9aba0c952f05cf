#pragma once

#include <QByteArray>
#include <QString>

// Saving a document that came from the order server.

// The user's desktop folder, made when it does not exist yet (a fresh account has none, and
// the desktop would make it). Throws BelgeHatasi when the system names no desktop folder.
QString MasaustuKlasoru();

// The name to save a document under: the last component of what the server sent, without
// leading dots, so the file stays in the folder it is saved to and is never a hidden (start-up)
// file, whatever the server says. Empty when nothing usable is left: no name, only dots, or a
// NUL in it.
QString GuvenliBelgeAdi(const QString &sunucununAdi);

// Writes the bytes as klasor/GuvenliBelgeAdi(sunucununAdi) and returns that path. The bytes go
// to a temporary file in the folder, renamed over the target only when complete, so a failure
// leaves neither a half file nor a damaged older file of that name. Throws BelgeHatasi for a
// name that cannot be used or a file that cannot be written.
QString BelgeKaydet(const QString &klasor, const QString &sunucununAdi, const QByteArray &veri);
