#pragma once

#include "MethodContext.h"
#include "MethodRegistry.h"

#include <QString>

#include <memory>

class HttpServer;
class ProtocolServer;
class Store;
class WebSide;

// The reference order server in one piece: the store, every client method on the protocol
// port and the web side on its own port. Tests start it in-process on ephemeral ports.
class OrderServer
{
public:
    struct Config
    {
        // A SQLite file, or a postgresql:// address (see Store).
        QString databasePath;
        // Most PostgreSQL connections this server holds at once.
        int databaseConnections = 32;
        QString listenAddress = QStringLiteral("127.0.0.1");
        quint16 port = 9090;
        bool web = true;
        quint16 httpPort = 8080;
        // The address "prv.txt" publishes; empty means the listen address (loopback for 0.0.0.0).
        QString publicAddress;
        // TLS on the protocol port: the certificate chain and key (PEM); when not given, a private
        // authority and a certificate for the served addresses are kept in tlsFolder.
        QString tlsCertificate;
        QString tlsKey;
        QString tlsFolder;
        // Plain TCP instead of TLS, for a loopback listen address only.
        bool plain = false;
        // The SHA-256 (hex) of the update installer the clients fetch from elsewhere than this
        // server's web side; empty: the web side's own installer, when it runs.
        QString installerDigest;
        // Connections open at once from one address and in all; more are refused.
        int connectionsPerAddress = 32;
        int connectionsTotal = 512;
        ServerSettings settings;
    };

    // Opens (creates, migrates) the store; nothing listens yet.
    explicit OrderServer(const Config &config);
    ~OrderServer();
    OrderServer(const OrderServer &) = delete;
    OrderServer &operator=(const OrderServer &) = delete;

    Store &store() { return *m_store; }
    const MethodRegistry &registry() const { return m_registry; }

    // Listens on both ports (the web side on the calling thread's event loop). Throws on failure.
    void start();
    // Stops listening and waits for running sessions.
    void stop();

    quint16 port() const { return m_port; }
    // Connections being served right now.
    int activeSessions() const;
    quint16 httpPort() const { return m_httpPort; }
    QString publishedAddress() const;
    // The authority's certificate clients need when the server made its own; else empty.
    QString caCertificate() const { return m_caCertificate; }

private:
    void secureProtocolPort();

    Config m_config;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<MethodContext> m_context;
    MethodRegistry m_registry;
    std::unique_ptr<ProtocolServer> m_protocol;
    std::unique_ptr<WebSide> m_webSide;
    std::unique_ptr<HttpServer> m_http;
    quint16 m_port = 0;
    quint16 m_httpPort = 0;
    QString m_caCertificate;
};
