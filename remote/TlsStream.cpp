/*
 * Wraps one OpenSSL connection object for the channel that owns the socket. client() and server()
 * build it from a shared TlsContext. handshake(), read() and write() each make one non-blocking
 * attempt, and outcome() reports whether the socket must become readable or writable, the step is
 * done, the peer closed, or the step failed with a recorded reason. A client keys its remembered
 * session by host, port and checked name, offers it before the handshake and drops it when the
 * handshake fails or closes. Each OpenSSL step starts with an emptied error queue, so the reason
 * read afterwards belongs to that step.
 */
#include "TlsStream.h"

#include "DSException.h"
#include "TlsContext.h"
#include "TlsErrors.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

QString tls::lastErrorText()
{
    // Only the oldest code is kept; clearing the rest leaves an empty queue for the next step of
    // this thread. ERR_error_string_n cuts longer texts to fit the 256 bytes.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return {};
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromLatin1(text);
}

namespace {

bool isAddress(const QByteArray &host)
{
    // 16 bytes hold an IPv6 address, the larger of the two forms; constData() is NUL-terminated as
    // inet_pton needs.
    unsigned char buffer[16];
    return ::inet_pton(AF_INET, host.constData(), buffer) == 1 || ::inet_pton(AF_INET6, host.constData(), buffer) == 1;
}

SSL *newSsl(const TlsContext &context, int fd)
{
    // Cleared first so that a failure below reports its own reason and not one left over from
    // earlier.
    ERR_clear_error();
    SSL *ssl = SSL_new(context.native());
    if (!ssl || SSL_set_fd(ssl, fd) != 1) {
        SSL_free(ssl);
        throw DSException(QStringLiteral("TLS: %1").arg(tls::lastErrorText()), tls::errorClass());
    }
    // A peer that drops the connection reads as a close; the framing above notices a cut message.
    SSL_set_options(ssl, SSL_OP_IGNORE_UNEXPECTED_EOF);
    return ssl;
}

} // namespace

TlsStream::TlsStream(SSL *ssl, std::shared_ptr<TlsContext> context, QByteArray peer)
    : m_ssl(ssl), m_context(std::move(context)), m_peer(std::move(peer))
{
    // m_peer is a member and the stream cannot be copied, so the pointer handed to OpenSSL stays
    // valid for the stream's whole life.
    SSL_set_app_data(m_ssl, &m_peer);
}

TlsStream::~TlsStream()
{
    SSL_free(m_ssl);
}

std::unique_ptr<TlsStream> TlsStream::client(int fd, std::shared_ptr<TlsContext> context, const QString &host, quint16 port,
                                             const QString &certificateName)
{
    const QByteArray name = certificateName.trimmed().toUtf8();
    if (name.isEmpty() || name.contains('\0'))
        throw DSException(QStringLiteral("Sunucu sertifikasının taşıması gereken ad belirlenemedi; ayarlardaki sunucu adını "
                                         "(server-name) ya da web sitesi adresini denetleyin."),
                          tls::errorClass());
    SSL *ssl = newSsl(*context, fd);
    // A session is offered again only to the same server under the same name: one checked for
    // another name must not be resumed without a check for this one.
    std::unique_ptr<TlsStream> stream(new TlsStream(ssl, context, host.toUtf8() + ':' + QByteArray::number(port) + '/' + name));
    SSL_set_connect_state(ssl);
    // A name OpenSSL cannot take must end the connection, not its name check.
    const bool named = isAddress(name) ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), name.constData()) == 1
                                       : SSL_set1_host(ssl, name.constData()) == 1
                                             && SSL_set_tlsext_host_name(ssl, name.constData()) == 1;
    if (!named)
        throw DSException(QStringLiteral("Sunucu sertifikasının taşıması gereken ad kullanılamıyor: %1").arg(certificateName),
                          tls::errorClass());
    // sessionFor hands out its own reference and SSL_set_session takes another, so ours is
    // released at once.
    if (SSL_SESSION *session = context->sessionFor(stream->m_peer)) {
        SSL_set_session(ssl, session);
        SSL_SESSION_free(session);
    }
    return stream;
}

std::unique_ptr<TlsStream> TlsStream::server(int fd, std::shared_ptr<TlsContext> context)
{
    SSL *ssl = newSsl(*context, fd);
    // A server stream has an empty peer key, because only clients remember sessions.
    std::unique_ptr<TlsStream> stream(new TlsStream(ssl, std::move(context), {}));
    SSL_set_accept_state(ssl);
    return stream;
}

TlsIo TlsStream::outcome(int result)
{
    switch (SSL_get_error(m_ssl, result)) {
    case SSL_ERROR_NONE:
        return TlsIo::Done;
    case SSL_ERROR_WANT_READ:
        return TlsIo::WantRead;
    case SSL_ERROR_WANT_WRITE:
        return TlsIo::WantWrite;
    case SSL_ERROR_ZERO_RETURN:
        return TlsIo::Closed;
    // Covers SSL and system-call errors; a system-call error with an empty queue is a dropped
    // connection, reported as "connection reset".
    default:
        m_failure = tls::lastErrorText();
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("connection reset");
        return TlsIo::Failed;
    }
}

TlsIo TlsStream::handshake()
{
    ERR_clear_error();
    const TlsIo state = outcome(SSL_do_handshake(m_ssl));
    // A session that ended in a failed or closed handshake is not offered again to this peer.
    if ((state == TlsIo::Failed || state == TlsIo::Closed) && !m_context->isServer())
        m_context->forgetSession(m_peer);
    return state;
}

qsizetype TlsStream::read(char *to, qsizetype room, TlsIo &state)
{
    ERR_clear_error();
    size_t got = 0;
    const int result = SSL_read_ex(m_ssl, to, size_t(room), &got);
    state = result == 1 ? TlsIo::Done : outcome(result);
    return qsizetype(got);
}

qsizetype TlsStream::write(const char *from, qsizetype size, TlsIo &state)
{
    ERR_clear_error();
    size_t sent = 0;
    // After WantRead or WantWrite, OpenSSL requires the same call to be repeated with the same
    // buffer and size.
    const int result = SSL_write_ex(m_ssl, from, size_t(size), &sent);
    state = result == 1 ? TlsIo::Done : outcome(result);
    return qsizetype(sent);
}

bool TlsStream::hasBuffered() const
{
    return SSL_has_pending(m_ssl) == 1; // decrypted bytes or read-ahead records
}

bool TlsStream::resumed() const
{
    return SSL_session_reused(m_ssl) == 1;
}

bool TlsStream::identityRefused() const
{
    return !m_context->isServer() && SSL_get_verify_result(m_ssl) != X509_V_OK;
}

QString TlsStream::handshakeFailure() const
{
    const long verdict = SSL_get_verify_result(m_ssl);
    if (identityRefused())
        return QStringLiteral("Sunucunun kimliği doğrulanamadı (%1); bağlantı reddedildi. Ayarlardaki sertifika "
                              "yetkilisini, sabitlenmiş sertifikayı ya da sunucu adını denetleyin.")
            .arg(QString::fromLatin1(X509_verify_cert_error_string(verdict)));
    return QStringLiteral("Sunucuyla güvenli bağlantı kurulamadı (%1).").arg(m_failure.isEmpty() ? QStringLiteral("bağlantı kapandı") : m_failure);
}

QString TlsStream::failure() const
{
    return m_failure;
}

void TlsStream::closeNotify()
{
    // Clearing on both sides keeps a failed shutdown from leaving errors that the next step on
    // this thread would report.
    ERR_clear_error();
    SSL_shutdown(m_ssl);
    ERR_clear_error();
}
