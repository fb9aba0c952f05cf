#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_session_st SSL_SESSION;

// Whom a client believes: a CA bundle, or one pinned certificate that the server must show
// exactly. With neither, the system's trusted authorities.
struct TlsTrust
{
    QString caFile;
    QString pinnedCertificateFile;

    bool operator==(const TlsTrust &) const = default;
};

// One OpenSSL context shared by every connection of one side and its settings (TLS 1.2 at
// least). A client context also keeps the last resumable session per server, so the
// connection-per-call pattern pays a full handshake only once.
class TlsContext
{
public:
    // Throws DSException with a Turkish message when the trust files cannot be read.
    static std::shared_ptr<TlsContext> client(const TlsTrust &trust);
    // The server's certificate chain (leaf first) and its private key, both PEM.
    static std::shared_ptr<TlsContext> server(const QString &certificateChainFile, const QString &privateKeyFile);

    ~TlsContext();
    TlsContext(const TlsContext &) = delete;
    TlsContext &operator=(const TlsContext &) = delete;

    SSL_CTX *native() const { return m_ctx; }
    bool isServer() const { return m_server; }
    const TlsTrust &trust() const { return m_trust; }
    // DER of the pinned certificate; empty when the CA bundle decides.
    const QByteArray &pinnedCertificate() const { return m_pinned; }

    // A new reference to the session remembered for `peer` (host:port), or null. Thread-safe.
    SSL_SESSION *sessionFor(const QByteArray &peer) const;
    // Takes the reference; replaces what was remembered for `peer`.
    void rememberSession(const QByteArray &peer, SSL_SESSION *session);
    void forgetSession(const QByteArray &peer);

private:
    TlsContext(SSL_CTX *ctx, bool server);

    SSL_CTX *m_ctx = nullptr;
    bool m_server = false;
    TlsTrust m_trust;
    QByteArray m_pinned;
    mutable std::mutex m_sessionsMutex;
    QHash<QByteArray, SSL_SESSION *> m_sessions;
};
