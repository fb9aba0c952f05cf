#pragma once

#include <QString>

#include <memory>

class SocketChannel;

// Opens the channel to the order server as this installation is set up (platform::Deployment):
// TLS checked against the configured CA bundle or pinned certificate, or in the clear only when
// that is asked for and the server is on this machine. Throws DSException with a Turkish
// message when the server cannot be trusted or plain TCP is asked for a remote server.
std::unique_ptr<SocketChannel> openServerChannel(const QString &host, quint16 port, int timeoutMs);

// The settings openServerChannel would use now for `host` (plain or TLS, which trust, which
// name the certificate must carry): a connection opened under other settings must not serve a
// call made under these.
QString serverChannelSettings(const QString &host);

// The name the order server's certificate must carry when the client dials `host`: the
// configured server name; without one, under a private trust (own authority or pinned
// certificate, which only the distributor's servers hold) the host dialled; under the system's
// authorities, which vouch for anybody's domain, the host of the configured web site, so a
// host named by the address file (fetched in the clear) never decides whom the client believes.
QString serverCertificateName(const QString &host);

// Whether `host` names this machine (a loopback address or "localhost").
bool isLoopbackHost(const QString &host);
