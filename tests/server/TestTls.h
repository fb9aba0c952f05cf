#pragma once

#include "DemoCertificates.h"
#include "TlsContext.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A throw-away authority for the servers a test process starts on loopback: made once per
// process, and named to the client as its CA (PARVELA_SERVER_CA) whenever a server asks for it,
// so every fixture's calls go over TLS like the real ones.
namespace TestTls {

inline const TlsFiles &files()
{
    static QTemporaryDir folder;
    static const TlsFiles made =
        DemoCertificates::ensure(folder.path(), {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")});
    qputenv("PARVELA_SERVER_CA", QFile::encodeName(made.caCertificate));
    return made;
}

// The server side, shared by every in-process server of the test.
inline std::shared_ptr<TlsContext> server()
{
    static const std::shared_ptr<TlsContext> context = TlsContext::server(files().serverCertificate, files().serverKey);
    files();
    return context;
}

} // namespace TestTls
