#pragma once

#include <QByteArray>
#include <QString>

class DSConnection;

// The receipt of a payment made through the virtual POS, as a PDF in the documents folder.
namespace SanalPosDekontu {

// The documents folder, "/sanalposodeme", the receipt number and ".pdf".
QString yol(int sirano);

// Writes `veri` through a temporary file beside `hedef`, renamed into place once complete; an
// earlier file of that name is replaced only then. False when nothing could be written.
bool yerineKoy(const QString &hedef, const QByteArray &veri);

// Fetches receipt `sirano` over `con` (opened without a check; an open error is raised) and
// saves it to `hedef` when exactly the announced bytes arrived. A server error, an empty
// answer or a stream shorter or longer than announced saves nothing and says nothing.
// `okumalar`, when given, counts the reads of the stream.
bool indir(const DSConnection &con, int sirano, const QString &hedef, int *okumalar = nullptr);

} // namespace SanalPosDekontu
