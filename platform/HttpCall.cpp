/*
 * Runs one GET through a QNetworkAccessManager and turns the reply into a single HttpResult. start
 * builds the request, makes the reply a child of this object and starts the timer with the connect
 * time-out. The request-sent, header and progress signals then restart the timer with the read
 * time-out. onTimeout and abort both abort the reply but set different flags, so onFinished can
 * tell a time-out from a caller's abort or a network failure. m_done is moved out before it is
 * called.
 */
#include "platform/HttpCall.h"

#include "platform/ContentDecoding.h"

#include <QNetworkAccessManager>
#include <algorithm>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace platform {

HttpCall::HttpCall(const HttpRequest &request, QObject *parent)
    : QObject(parent)
    , m_request(request)
{
    // One timer covers both phases; restarting it replaces the interval.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &HttpCall::onTimeout);
}

void HttpCall::start(QNetworkAccessManager &manager, Done done)
{
    m_done = std::move(done);
    QNetworkRequest request(m_request.url);
    for (const auto &[name, value] : m_request.headers)
        request.setRawHeader(name, value);
    // With manual control, the manager's cookie jar neither adds cookies to the request nor stores
    // the answer's cookies.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    m_reply = manager.get(request);
    // As a child, the reply is deleted with this object if it never finishes.
    m_reply->setParent(this);
    // The connect phase ends once the request is on the wire; from then on every sign of
    // life restarts the read time-out.
    connect(m_reply, &QNetworkReply::requestSent, this,
            [this] { m_timer.start(m_request.readTimeoutMs); });
    connect(m_reply, &QNetworkReply::metaDataChanged, this,
            [this] { m_timer.start(m_request.readTimeoutMs); });
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpCall::onProgress);
    connect(m_reply, &QNetworkReply::finished, this, &HttpCall::onFinished);
    m_timer.start(m_request.connectTimeoutMs);
}

HttpCall::~HttpCall()
{
    if (m_reply) {
        // Disconnecting first keeps abort's finished signal from reaching onFinished, so a call
        // destroyed in flight delivers no result.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void HttpCall::abort()
{
    // After the finish m_reply is null, so a late abort does nothing and leaves m_aborted unset.
    if (!m_reply)
        return;
    m_aborted = true;
    m_reply->abort();
}

void HttpCall::onProgress(qint64 received, qint64 total)
{
    m_timer.start(m_request.readTimeoutMs);
    if (m_request.progress)
        m_request.progress(received, total);
}

bool HttpCall::asksEncoding() const
{
    // Header names match without regard to case, so "accept-encoding" counts.
    return std::any_of(m_request.headers.cbegin(), m_request.headers.cend(),
                       [](const auto &h) { return h.first.compare("Accept-Encoding", Qt::CaseInsensitive) == 0; });
}

void HttpCall::onTimeout()
{
    if (!m_reply)
        return;
    m_timedOut = true;
    m_reply->abort();
}

void HttpCall::onFinished()
{
    m_timer.stop();
    QNetworkReply *reply = m_reply;
    // Cleared first so that abort or a time-out from inside the callback does nothing; deleteLater
    // keeps the reply readable for the rest of this method.
    m_reply = nullptr;
    reply->deleteLater();

    HttpResult result;
    result.httpStatusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen())
        result.body = reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    // A time-out aborts the reply, so its error is the abort's; the flag is checked first so the
    // result stays a Timeout.
    if (m_timedOut || error == QNetworkReply::TimeoutError) {
        result.status = HttpStatus::Timeout;
        result.errorText = QStringLiteral("Sunucu zamanında yanıt vermedi: %1")
                               .arg(m_request.url.toDisplayString());
    } else if (m_aborted) {
        result.status = HttpStatus::Aborted;
        result.errorText = QStringLiteral("İstek durduruldu");
    } else if (error == QNetworkReply::NoError) {
        result.status = HttpStatus::Ok;
        // Without a caller-set Accept-Encoding, the body is kept exactly as received.
        if (asksEncoding()) {
            if (auto decoded = decodeContent(result.body, reply->rawHeader("Content-Encoding"))) {
                result.body = std::move(*decoded);
            } else {
                // An undecodable body turns the success into NetworkError with an empty body, but
                // httpStatusCode is kept.
                result.status = HttpStatus::NetworkError;
                result.errorText = QStringLiteral("Sunucunun yanıtı çözülemedi: %1").arg(m_request.url.toDisplayString());
                result.body.clear();
            }
        }
    } else if (result.httpStatusCode >= 400) {
        result.status = HttpStatus::HttpError;
        result.errorText = QStringLiteral("HTTP %1 %2").arg(result.httpStatusCode).arg(
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    } else {
        result.status = HttpStatus::NetworkError;
        result.errorText = reply->errorString();
    }
    if (m_done) {
        // The callback may delete this object; keep nothing of it afterwards.
        Done done = std::move(m_done);
        done(result);
    }
}

} // namespace platform
