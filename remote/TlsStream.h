#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class TlsContext;
typedef struct ssl_st SSL;

// What a TLS step needs before it can go on, or how it ended.
enum class TlsIo { Done, WantRead, WantWrite, Closed, Failed };

// One TLS session over a connected non-blocking socket. It never waits itself: each step says
// what the socket must become ready for, and the channel that owns the socket does the waiting
// with its own time-outs. The socket stays the caller's.
class TlsStream
{
public:
    // The client side of a connection to `host`:`port`, checked against the context's trust and
    // for `certificateName` (a host name, also sent as SNI, or an address); an earlier session
    // with the same server and name is offered for resumption. An empty name throws: OpenSSL
    // would take it as no name check at all.
    static std::unique_ptr<TlsStream> client(int fd, std::shared_ptr<TlsContext> context, const QString &host, quint16 port,
                                             const QString &certificateName);
    static std::unique_ptr<TlsStream> server(int fd, std::shared_ptr<TlsContext> context);
    ~TlsStream();
    TlsStream(const TlsStream &) = delete;
    TlsStream &operator=(const TlsStream &) = delete;

    TlsIo handshake();
    // Bytes moved (more than 0) with state Done, or 0 and why not.
    qsizetype read(char *to, qsizetype room, TlsIo &state);
    qsizetype write(const char *from, qsizetype size, TlsIo &state);
    // Bytes waiting inside OpenSSL (decrypted or read ahead), which a poll on the socket would not see.
    bool hasBuffered() const;
    bool resumed() const;
    // Why the handshake failed, for the user (Turkish); names an unverifiable server as such.
    QString handshakeFailure() const;
    // A client whose handshake failed because the server's certificate was not accepted.
    bool identityRefused() const;
    // OpenSSL's reason for the last Failed step.
    QString failure() const;
    // Sends close_notify without waiting for the peer's.
    void closeNotify();

private:
    TlsStream(SSL *ssl, std::shared_ptr<TlsContext> context, QByteArray peer);
    TlsIo outcome(int result);

    SSL *m_ssl = nullptr;
    std::shared_ptr<TlsContext> m_context;
    QByteArray m_peer; // host:port and the name checked, the key of the remembered session
    QString m_failure;
};
