#pragma once

#include "ConnectionLimits.h"
#include "HttpRequest.h"
#include "HttpResponse.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <functional>
#include <memory>

class QTcpSocket;

// A minimal HTTP/1.1 server on the event loop of its thread: one request per connection,
// GET and HEAD, heads up to 16 KiB within 10 s, answers dropped after 10 s without progress.
// Connections are capped per address and in all, as the order server's: it shares the process's
// descriptors with the order server and its database connections.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<HttpResponse(const HttpRequest &)>;
    static constexpr int maxHeadBytes = 16 * 1024;
    static constexpr int idleTimeoutMs = 10000;
    // How long accepting rests after the process ran out of descriptors or memory.
    static constexpr int acceptPauseMs = 100;

    explicit HttpServer(Handler handler, QObject *parent = nullptr);

    // At most `perAddress` connections at once from one address and `total` in all; more are
    // closed at once. Connections already open keep counting under the limits they came in with.
    void setConnectionLimits(int perAddress, int total);
    // Port 0 picks a free port; returns the port listened on. Throws DSException on failure.
    quint16 listen(const QHostAddress &address, quint16 port);
    void close();

private:
    void accept();
    void acceptFailed(QAbstractSocket::SocketError error);
    void serve(QTcpSocket *socket);

    Handler m_handler;
    // Shared with the slots of open connections, which may outlive a change of the limits.
    std::shared_ptr<ConnectionLimits> m_limits;
    QTcpServer m_server;
};
