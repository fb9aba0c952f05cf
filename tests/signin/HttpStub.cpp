/*
 * Serves canned HTTP answers from loopback on a port the system picks: each accepted socket's
 * bytes are gathered per socket until the head ends, then the request line and headers are parsed,
 * counted and stored per path, and the route's status and body are written before the socket
 * closes. setRoute and clearRoutes change the answers between requests, and hits and lastHeaders
 * report what arrived.
 */
#include "HttpStub.h"

#include <QTcpSocket>

HttpStub::HttpStub(QObject *parent) : QObject(parent)
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // A request may arrive in several reads, so each readyRead feeds the same per-socket
            // buffer.
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            // Dropping the buffer on disconnect keeps m_buffers from holding pointers to deleted
            // sockets.
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

HttpStub::~HttpStub()
{
    // Open sockets die with the server after our members; they must not call back into us.
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>())
        socket->disconnect(this);
}

QString HttpStub::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void HttpStub::setRoute(const QString &path, int status, const QByteArray &body)
{
    m_routes.insert(path, {status, body});
}

void HttpStub::clearRoutes()
{
    m_routes.clear();
}

void HttpStub::serve(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Until the blank line that ends the head arrives, the bytes wait in the buffer for the next
    // read.
    if (!buffer.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> lines = buffer.left(buffer.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    buffer.clear();
    // The path is the request line's second word, query included; a request line without one
    // counts under an empty path.
    const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine.at(1)) : QString();
    // Hits are counted for every path, whether a route exists or not.
    ++m_hits[path];
    QHash<QByteArray, QByteArray> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    m_headers.insert(path, headers);
    // An unset path yields a default Route, so it answers 404 with an empty body.
    const Route route = m_routes.value(path);
    // Nothing is written and the socket stays open, so the client waits until its own timeout.
    if (route.status < 0)
        return;
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(route.status)
                        + (route.status < 400 ? " OK\r\n" : " Error\r\n");
    answer += "Content-Type: application/octet-stream\r\n";
    answer += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    // Extra header lines go in as given, so each must already end in CRLF.
    answer += m_answerHeaders;
    answer += "Connection: close\r\n\r\n";
    answer += route.body;
    socket->write(answer);
    socket->disconnectFromHost();
}
