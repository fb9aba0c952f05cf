/*
 * Accepts TCP connections and answers one HTTP request on each, passing accepted GET and HEAD
 * requests to the handler. accept takes every pending socket, refuses it if the shared
 * ConnectionLimits gives no slot, and otherwise ties a HeldSlot and an idle timer to the socket so
 * both go when the socket is deleted. serve runs on each readyRead until the head is complete,
 * then writes one response and closes. A socket property keeps later reads from answering again.
 * acceptFailed pauses and then resumes accepting after an accept error.
 */
#include "HttpServer.h"

#include "DSException.h"

#include <QDebug>
#include <QTcpSocket>
#include <QTimer>

namespace {
// A connection's place under the caps, given back when its socket goes.
class HeldSlot : public QObject
{
public:
    // Parenting to the socket makes Qt delete this object with it, which releases the slot;
    // holding the limits keeps them alive even after setConnectionLimits has replaced the server's
    // pointer.
    HeldSlot(std::shared_ptr<ConnectionLimits> limits, ConnectionLimits::Slot slot, QObject *socket)
        : QObject(socket), m_limits(std::move(limits)), m_slot(std::move(slot))
    {
    }

private:
    std::shared_ptr<ConnectionLimits> m_limits; // outlives the slot: members go in reverse order
    ConnectionLimits::Slot m_slot;
};

constexpr int defaultPerAddress = 32;
constexpr int defaultTotal = 512;
} // namespace

// Until setConnectionLimits is called, one address may hold 32 connections and the server 512 in
// all.
HttpServer::HttpServer(Handler handler, QObject *parent)
    : QObject(parent), m_handler(std::move(handler)), m_limits(std::make_shared<ConnectionLimits>(defaultPerAddress, defaultTotal))
{
    // One newConnection signal may stand for several waiting sockets, so accept drains them all.
    connect(&m_server, &QTcpServer::newConnection, this, &HttpServer::accept);
    connect(&m_server, &QTcpServer::acceptError, this, &HttpServer::acceptFailed);
}

void HttpServer::setConnectionLimits(int perAddress, int total)
{
    // Slots already taken stay in the old object, which their HeldSlot keeps alive; only new
    // connections are counted by this one.
    m_limits = std::make_shared<ConnectionLimits>(perAddress, total);
}

quint16 HttpServer::listen(const QHostAddress &address, quint16 port)
{
    if (!m_server.listen(address, port))
        throw DSException(QStringLiteral("Web sunucusu %1:%2 dinleyemiyor: %3")
                              .arg(address.toString())
                              .arg(port)
                              .arg(m_server.errorString()));
    // With port 0 this is the port the system picked.
    return m_server.serverPort();
}

void HttpServer::close()
{
    m_server.close();
}

void HttpServer::accept()
{
    // nextPendingConnection returns null once no socket is waiting, which ends the loop.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        QString refusal;
        // An empty slot means a cap was reached, and refusal then holds the reason for the log.
        ConnectionLimits::Slot slot = m_limits->enter(socket->peerAddress().toString(), refusal);
        if (!slot) {
            qWarning().noquote() << "Web bağlantısı reddedildi:" << socket->peerAddress().toString() << refusal;
            socket->abort();
            socket->deleteLater();
            continue;
        }
        new HeldSlot(m_limits, std::move(slot), socket);
        // The head must arrive within the time; an answer may take longer while it moves.
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
        idle->start(idleTimeoutMs);
        // Each written chunk restarts the timer, so a slow answer that keeps moving survives,
        // while a client that stops reading is cut off 10 s after the last progress.
        connect(socket, &QTcpSocket::bytesWritten, idle, [idle] { idle->start(idleTimeoutMs); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        // deleteLater on the socket also deletes its children: the HeldSlot, which gives back the
        // slot, and the idle timer.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        serve(socket); // data may already be waiting
    }
}

void HttpServer::acceptFailed(QAbstractSocket::SocketError error)
{
    // Qt stops accepting after an error it cannot retry (no descriptors left): rest, then go on,
    // so the web side comes back once connections have ended.
    qWarning().noquote() << "Web bağlantısı kabul edilemedi:" << m_server.errorString() << int(error);
    // The context object drops the retry if the server is gone, and the isListening check skips it
    // if close() ran during the pause.
    QTimer::singleShot(acceptPauseMs, this, [this] {
        if (m_server.isListening())
            m_server.resumeAccepting();
    });
}

void HttpServer::serve(QTcpSocket *socket)
{
    // Bytes arriving after the answer raise readyRead again; this flag stops a second answer.
    if (socket->property("answered").toBool())
        return;
    // peek leaves the bytes buffered until the head is whole; the extra 4 bytes let a head of
    // exactly 16384 bytes still show its terminating blank line.
    const QByteArray seen = socket->peek(maxHeadBytes + 4);
    const qsizetype end = seen.indexOf("\r\n\r\n");
    HttpResponse response;
    HttpRequest request;
    bool headOnly = false;
    if (end < 0) {
        if (seen.size() <= maxHeadBytes)
            return; // wait for the rest of the head
        response = HttpResponse::text(431, QStringLiteral("İstek başlığı çok uzun\n"));
    } else if (!HttpRequest::parse(socket->read(end + 4).left(end), request)) {
        response = HttpResponse::text(400, QStringLiteral("Hatalı istek\n"));
    } else if (request.method != "GET" && request.method != "HEAD") {
        response = HttpResponse::text(405, QStringLiteral("Yalnızca GET ve HEAD desteklenir\n"));
        response.addHeader("Allow", "GET, HEAD");
    } else {
        request.peer = socket->peerAddress();
        headOnly = request.method == "HEAD";
        response = m_handler(request);
    }
    socket->setProperty("answered", true);
    // serialize gets false for HEAD requests.
    socket->write(response.serialize(!headOnly));
    // disconnectFromHost closes only after the pending bytes are written, and the resulting
    // disconnected signal deletes the socket.
    socket->disconnectFromHost();
}
