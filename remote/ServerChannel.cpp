/*
 * Opens the client's connection to the order server according to the deployment settings.
 * isLoopbackHost decides whether an unencrypted connection is allowed, serverCertificateName picks
 * the name the server's certificate is checked against, and serverChannelSettings flattens the
 * same choices into a string that callers can compare. openServerChannel puts these together: it
 * rejects plain TCP to a non-local host, builds or reuses the client TLS context, connects through
 * SocketChannel::connectTo and then runs the TLS handshake on that socket. One TLS context is
 * shared by all calls behind a mutex and is replaced whenever the trust setting changes.
 */
#include "ServerChannel.h"

#include "DSException.h"
#include "SocketChannel.h"
#include "TlsContext.h"
#include "TlsErrors.h"
#include "platform/Deployment.h"

#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <mutex>

namespace {

// One client context per trust setting, so sessions survive from call to call; a changed
// setting (tests point each server at its own authority) starts a fresh one.
std::shared_ptr<TlsContext> clientContext(const TlsTrust &trust)
{
    // Function-local statics are created on the first call; the lock makes the compare-and-replace
    // below a single step for concurrent callers.
    static std::mutex mutex;
    static std::shared_ptr<TlsContext> current;
    std::lock_guard lock(mutex);
    // A new context is built only when the trust differs from the previous call's; a caller still
    // holding the old shared_ptr keeps that context alive.
    if (!current || current->trust() != trust)
        current = TlsContext::client(trust);
    return current;
}

} // namespace

bool isLoopbackHost(const QString &host)
{
    // Trimmed and compared without case, so " LocalHost " counts as loopback; any other name is
    // never resolved here, so only literal addresses can match below.
    const QByteArray name = host.trimmed().toLatin1();
    if (name.compare("localhost", Qt::CaseInsensitive) == 0)
        return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, name.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    // For IPv6 only the single loopback address ::1 passes IN6_IS_ADDR_LOOPBACK.
    return ::inet_pton(AF_INET6, name.constData(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

QString serverCertificateName(const QString &host)
{
    using platform::Deployment;
    // Precedence: an explicit server name, then the dialled host under a private CA or pinned
    // certificate, then the host of the web site URL.
    const QString configured = Deployment::serverName();
    if (!configured.isEmpty())
        return configured;
    if (!Deployment::serverCaFile().isEmpty() || !Deployment::serverPinnedCertificate().isEmpty())
        return host.trimmed();
    return QUrl(Deployment::webSite()).host();
}

QString serverChannelSettings(const QString &host)
{
    if (platform::Deployment::plainServerConnection())
        return QStringLiteral("plain");
    // The CA file, the pinned certificate and the name are joined in a fixed order, so two
    // settings compare equal only when all three match.
    return QStringLiteral("tls\n%1\n%2\n%3")
        .arg(platform::Deployment::serverCaFile(), platform::Deployment::serverPinnedCertificate(), serverCertificateName(host));
}

std::unique_ptr<SocketChannel> openServerChannel(const QString &host, quint16 port, int timeoutMs)
{
    const bool plain = platform::Deployment::plainServerConnection();
    // Checked before any socket is opened, so a refused plain request never reaches the network.
    if (plain && !isLoopbackHost(host))
        throw DSException(QStringLiteral("Şifresiz bağlantı yalnızca bu bilgisayardaki sunucuya kurulabilir; %1 için "
                                         "PARVELA_SERVER_PLAIN ayarını kaldırın.")
                              .arg(host),
                          tls::errorClass());
    // The trust files are read before anything goes on the wire.
    std::shared_ptr<TlsContext> context;
    QString certificateName;
    if (!plain) {
        context = clientContext({platform::Deployment::serverCaFile(), platform::Deployment::serverPinnedCertificate()});
        certificateName = serverCertificateName(host);
    }
    auto channel = SocketChannel::connectTo(host, port, timeoutMs);
    // The trimmed dialled host and the certificate name are passed separately, because under the
    // system authorities the two can differ.
    if (context)
        channel->startClientTls(std::move(context), host.trimmed(), port, certificateName, timeoutMs);
    return channel;
}
