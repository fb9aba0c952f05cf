/*
 * Assembles the order server. The constructor opens the store, builds the method context over it
 * and registers the client methods, but opens no port. start brings up the protocol port, with TLS
 * unless plain TCP is configured, and, when the web side is on, an HTTP port handled by the web
 * side. stop tears both down, HTTP first, and the destructor calls it.
 */
#include "OrderServer.h"

#include "DemoCertificates.h"
#include "DSException.h"
#include "HttpServer.h"
#include "OrderServerMethods.h"
#include "ProtocolServer.h"
#include "Store.h"
#include "TlsContext.h"
#include "WebSide.h"

// m_context holds a reference to *m_store; this works because m_store is declared, and so built,
// before it.
OrderServer::OrderServer(const Config &config)
    : m_config(config), m_store(std::make_unique<Store>(config.databasePath, Store::Options{config.databaseConnections})),
      m_context(std::make_unique<MethodContext>(MethodContext{*m_store, config.settings, nullptr, nullptr}))
{
    // Only an installer the distributor named, or the one this process publishes, is vouched for.
    if (!config.installerDigest.isEmpty())
        m_context->installerDigest = config.installerDigest;
    else if (config.web)
        m_context->installerDigest = WebSide::installerDigest();
    registerOrderServerMethods(m_registry, *m_context);
}

OrderServer::~OrderServer()
{
    stop();
}

QString OrderServer::publishedAddress() const
{
    if (!m_config.publicAddress.isEmpty())
        return m_config.publicAddress;
    return m_config.listenAddress == QLatin1String("0.0.0.0") ? QStringLiteral("127.0.0.1") : m_config.listenAddress;
}

void OrderServer::start()
{
    m_protocol = std::make_unique<ProtocolServer>(m_registry);
    m_protocol->setConnectionLimits(m_config.connectionsPerAddress, m_config.connectionsTotal);
    // TLS is set before listen, so no connection is accepted before the port is secured.
    secureProtocolPort();
    m_port = m_protocol->listen(m_config.listenAddress, m_config.port);
    if (!m_config.web)
        return;
    m_webSide = std::make_unique<WebSide>(publishedAddress());
    m_http = std::make_unique<HttpServer>([side = m_webSide.get()](const HttpRequest &r) { return side->handle(r); });
    m_http->setConnectionLimits(m_config.connectionsPerAddress, m_config.connectionsTotal);
    try {
        m_httpPort = m_http->listen(QHostAddress(m_config.listenAddress), m_config.httpPort);
    } catch (...) {
        // When the HTTP port fails, the protocol port that is already listening is stopped too
        // before the exception goes on.
        stop();
        throw;
    }
}

void OrderServer::secureProtocolPort()
{
    if (m_config.plain)
        return; // the protocol server itself refuses plain TCP off loopback
    QString certificate = m_config.tlsCertificate;
    QString key = m_config.tlsKey;
    if (certificate.isEmpty()) {
        if (m_config.tlsFolder.isEmpty())
            throw DSException(QStringLiteral("The order server needs a TLS certificate (or a folder to keep its own in)"));
        QStringList names{publishedAddress(), QStringLiteral("127.0.0.1"), QStringLiteral("localhost")};
        if (m_config.listenAddress != QLatin1String("0.0.0.0"))
            names.insert(1, m_config.listenAddress);
        names.removeDuplicates();
        const TlsFiles files = DemoCertificates::ensure(m_config.tlsFolder, names);
        certificate = files.serverCertificate;
        key = files.serverKey;
        m_caCertificate = files.caCertificate;
    }
    m_protocol->setTls(TlsContext::server(certificate, key));
}

int OrderServer::activeSessions() const
{
    // Zero before start and after stop, when no protocol server exists.
    return m_protocol ? m_protocol->activeSessions() : 0;
}

void OrderServer::stop()
{
    // Both listeners are reset afterwards, so a second call, such as the destructor's after an
    // explicit stop, does nothing.
    if (m_http)
        m_http->close();
    m_http.reset();
    if (m_protocol)
        m_protocol->stop();
    m_protocol.reset();
}
