#pragma once

#include <QString>
#include <QStringList>

// The PEM files of a server's TLS set-up.
struct TlsFiles
{
    QString caCertificate;     // handed to the clients (PARVELA_SERVER_CA)
    QString serverCertificate; // leaf first, then the CA
    QString serverKey;         // readable by its owner only
};

// A private authority and a server certificate signed by it, for the demo and for tests: the
// authority is made once per folder and kept; the server certificate is issued again whenever
// it no longer names every address clients dial, is close to expiry or was not signed by that
// authority. Keys are ECDSA P-256. Throws std::runtime_error on failure.
class DemoCertificates
{
public:
    // `names` are IP addresses or host names the server certificate must carry.
    static TlsFiles ensure(const QString &folder, const QStringList &names);
};
