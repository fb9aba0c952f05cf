#pragma once

#include "ConnectionLimits.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

class MethodRegistry;
class SocketChannel;
class TlsContext;
class SessionGate;

// Listens on TCP and serves each connection on a thread of its own: TLS, handshake, prepare,
// execute, then the result's rows or stream chunks. A failing method answers an error frame
// and the session goes on; a peer speaking garbage is answered once and dropped.
class ProtocolServer
{
public:
    explicit ProtocolServer(const MethodRegistry &registry);
    ~ProtocolServer();
    ProtocolServer(const ProtocolServer &) = delete;
    ProtocolServer &operator=(const ProtocolServer &) = delete;

    // Every connection speaks TLS with this server context; set before listen. Without it the
    // server speaks in the clear, which listen allows on a loopback address only.
    void setTls(std::shared_ptr<TlsContext> context) { m_tls = std::move(context); }
    // Port 0 picks a free port; returns the port listened on. Throws DSException on failure.
    quint16 listen(const QString &address, quint16 port);
    void stop();

    void setIdleTimeout(int ms) { m_idleTimeoutMs = ms; }
    // Set before listen().
    void setConnectionLimits(int perAddress, int total) { m_limits = std::make_unique<ConnectionLimits>(perAddress, total); }
    int activeSessions() const { return m_active.load(); }

private:
    void acceptLoop();
    // Serves an admitted connection on a thread of its own.
    void start(int fd, ConnectionLimits::Slot slot);
    void serve(int fd, ConnectionLimits::Slot slot);
    void sessionEnded(int fd);
    // The TLS handshake of a new connection; a peer that fails it finds the channel closed.
    void secure(SocketChannel &channel) const;
    // The connection's slot under the caps; an empty one when it is refused.
    ConnectionLimits::Slot admitConnection(int fd);

    const MethodRegistry &m_registry;
    std::shared_ptr<TlsContext> m_tls;
    int m_listenFd = -1;
    int m_idleTimeoutMs = 60000;
    std::unique_ptr<ConnectionLimits> m_limits = std::make_unique<ConnectionLimits>(32, 512);
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_active{0};
    std::thread m_acceptThread;
    std::mutex m_mutex;
    std::condition_variable m_sessionsDone;
    std::set<int> m_sessionFds;
};
