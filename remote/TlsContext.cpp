/*
 * Builds the OpenSSL contexts for each side of a TLS channel and keeps, for the client, one
 * resumable session per peer. client() picks how the server is verified and routes new sessions
 * through keepNewSession into m_sessions; server() loads the certificate chain and key. Each
 * context registers itself as its SSL_CTX's app data so the callbacks can reach it, and the
 * session map is guarded by a mutex.
 */
#include "TlsContext.h"

#include "DSException.h"
#include "TlsErrors.h"

#include <QFile>

#include <csignal>
#include <mutex>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace {

// The pin replaces the chain check: the server must show exactly the pinned certificate.
int checkPinned(X509_STORE_CTX *store, void *arg)
{
    // Compares the leaf's DER bytes with the pinned bytes; no leaf or a failed encoding counts as
    // a mismatch. Returning 0 fails the handshake, since the client verifies the peer.
    const auto *context = static_cast<const TlsContext *>(arg);
    X509 *leaf = X509_STORE_CTX_get0_cert(store);
    unsigned char *der = nullptr;
    const int length = leaf ? i2d_X509(leaf, &der) : -1;
    const bool same = length > 0 && QByteArray::fromRawData(reinterpret_cast<const char *>(der), length) == context->pinnedCertificate();
    OPENSSL_free(der);
    X509_STORE_CTX_set_error(store, same ? X509_V_OK : X509_V_ERR_CERT_UNTRUSTED);
    return same ? 1 : 0;
}

// OpenSSL hands over each new session (in TLS 1.3 a ticket after the handshake); the stream
// names the peer it belongs to.
int keepNewSession(SSL *ssl, SSL_SESSION *session)
{
    auto *context = static_cast<TlsContext *>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
    const auto *peer = static_cast<const QByteArray *>(SSL_get_app_data(ssl));
    // Returning 0 tells OpenSSL the session reference was not taken; 1 hands it to
    // rememberSession.
    if (!context || !peer)
        return 0;
    context->rememberSession(*peer, session);
    return 1;
}

// Reads only the first certificate in the file; an unreadable file or one without a certificate
// gives an empty array, which client() raises on.
QByteArray pemCertificateAsDer(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pem = f.readAll();
    BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    X509 *certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!certificate)
        return {};
    unsigned char *der = nullptr;
    const int length = i2d_X509(certificate, &der);
    QByteArray out = length > 0 ? QByteArray(reinterpret_cast<const char *>(der), length) : QByteArray();
    OPENSSL_free(der);
    X509_free(certificate);
    return out;
}

SSL_CTX *newContext(const SSL_METHOD *method)
{
    // OpenSSL writes to the socket without MSG_NOSIGNAL; a peer gone mid-write must be an
    // error on that connection, not the end of the process.
    static std::once_flag ignorePipe;
    std::call_once(ignorePipe, [] { std::signal(SIGPIPE, SIG_IGN); });
    SSL_CTX *ctx = SSL_CTX_new(method);
    if (!ctx)
        throw DSException(QStringLiteral("TLS: %1").arg(tls::lastErrorText()), tls::errorClass());
    // Anything older than TLS 1.2 is refused.
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    // Whole records in one read, instead of a header and then a body per record.
    SSL_CTX_set_read_ahead(ctx, 1);
    // SSL_write may return after part of a buffer, and a retry may pass the rest from another
    // address if the bytes are the same.
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    return ctx;
}

} // namespace

TlsContext::TlsContext(SSL_CTX *ctx, bool server) : m_ctx(ctx), m_server(server)
{
    // Lets keepNewSession find this object from any SSL made from m_ctx.
    SSL_CTX_set_app_data(m_ctx, this);
}

TlsContext::~TlsContext()
{
    // Each stored session holds its own reference, released before the context.
    for (SSL_SESSION *session : std::as_const(m_sessions))
        SSL_SESSION_free(session);
    SSL_CTX_free(m_ctx);
}

std::shared_ptr<TlsContext> TlsContext::client(const TlsTrust &trust)
{
    ERR_clear_error();
    // Owned by the shared_ptr at once, so a throw below frees the SSL_CTX through the destructor.
    std::shared_ptr<TlsContext> context(new TlsContext(newContext(TLS_client_method()), false));
    context->m_trust = trust;
    SSL_CTX *ctx = context->m_ctx;
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    // A pin takes precedence over a CA file, and either over the system's default trust store.
    if (!trust.pinnedCertificateFile.isEmpty()) {
        context->m_pinned = pemCertificateAsDer(trust.pinnedCertificateFile);
        if (context->m_pinned.isEmpty())
            throw DSException(QStringLiteral("Sabitlenmiş sunucu sertifikası okunamadı: %1").arg(trust.pinnedCertificateFile),
                              tls::errorClass());
        SSL_CTX_set_cert_verify_callback(ctx, checkPinned, context.get());
    } else if (!trust.caFile.isEmpty()) {
        if (SSL_CTX_load_verify_locations(ctx, QFile::encodeName(trust.caFile).constData(), nullptr) != 1)
            throw DSException(QStringLiteral("Sunucu sertifika yetkilisi dosyası okunamadı: %1").arg(trust.caFile),
                              tls::errorClass());
    } else {
        SSL_CTX_set_default_verify_paths(ctx);
    }
    // Sessions are kept here, per server, and offered again on the next connection.
    SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
    // With no internal store, this callback is the only place a new session is kept.
    SSL_CTX_sess_set_new_cb(ctx, keepNewSession);
    return context;
}

std::shared_ptr<TlsContext> TlsContext::server(const QString &certificateChainFile, const QString &privateKeyFile)
{
    ERR_clear_error();
    std::shared_ptr<TlsContext> context(new TlsContext(newContext(TLS_server_method()), true));
    SSL_CTX *ctx = context->m_ctx;
    if (SSL_CTX_use_certificate_chain_file(ctx, QFile::encodeName(certificateChainFile).constData()) != 1)
        throw DSException(QStringLiteral("Cannot read the server certificate %1: %2").arg(certificateChainFile, tls::lastErrorText()),
                          tls::errorClass());
    if (SSL_CTX_use_PrivateKey_file(ctx, QFile::encodeName(privateKeyFile).constData(), SSL_FILETYPE_PEM) != 1
        || SSL_CTX_check_private_key(ctx) != 1)
        throw DSException(QStringLiteral("Cannot use the server key %1: %2").arg(privateKeyFile, tls::lastErrorText()),
                          tls::errorClass());
    static const unsigned char sessionContext[] = "parvela-order-server";
    // Sessions are tied to this context name; sizeof - 1 leaves out the terminating NUL.
    SSL_CTX_set_session_id_context(ctx, sessionContext, sizeof sessionContext - 1);
    // One ticket per handshake is enough for a client that keeps only its latest session.
    SSL_CTX_set_num_tickets(ctx, 1);
    return context;
}

SSL_SESSION *TlsContext::sessionFor(const QByteArray &peer) const
{
    std::lock_guard lock(m_sessionsMutex);
    SSL_SESSION *session = m_sessions.value(peer);
    // The extra reference, taken under the lock, belongs to the caller, so a concurrent
    // rememberSession cannot free the session first.
    if (session)
        SSL_SESSION_up_ref(session);
    return session;
}

void TlsContext::rememberSession(const QByteArray &peer, SSL_SESSION *session)
{
    std::lock_guard lock(m_sessionsMutex);
    // The new session replaces the peer's earlier one, whose reference is dropped.
    SSL_SESSION *old = m_sessions.value(peer);
    m_sessions.insert(peer, session);
    if (old)
        SSL_SESSION_free(old);
}

void TlsContext::forgetSession(const QByteArray &peer)
{
    std::lock_guard lock(m_sessionsMutex);
    if (SSL_SESSION *old = m_sessions.take(peer))
        SSL_SESSION_free(old);
}
