#pragma once

#include <QString>

#include <memory>

class SocketChannel;

// Opens the channel to the order server as this installation is set up (platform::Deployment):
// TLS checked against the configured CA bundle or pinned certificate, or in the clear only when
// that is asked for and the server is on this machine. Throws DSException with a Turkish
// message when the server cannot be trusted or plain TCP is asked for a remote server.
std::unique_ptr<SocketChannel> openServerChannel(const QString &host, quint16 port, int timeoutMs);

// The settings openServerChannel would use now (plain or TLS, and which trust): a connection
// opened under other settings must not serve a call made under these.
QString serverChannelSettings();

// Whether `host` names this machine (a loopback address or "localhost").
bool isLoopbackHost(const QString &host);
