/*
 * Forks a child process that builds the fixture methods, plus any the caller adds, and serves them
 * on two loopback ports, one with TLS and one without. The child then writes both port numbers to
 * the parent through a pipe. The parent reads them before the constructor returns, and when pipe,
 * fork or that read fails both ports stay 0. The destructor stops the child with SIGTERM and waits
 * for it.
 */
#include "ChildFixtureServer.h"

#include "MethodRegistry.h"
#include "ProtocolServer.h"
#include "WireFixtureMethods.h"
#include "tests/server/TestTls.h"

#include <QCoreApplication>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

ChildFixtureServer::ChildFixtureServer(int argc, char **argv, const std::function<void(MethodRegistry &)> &more)
{
    // Made before the fork, so the client (this process) trusts the server's authority.
    const std::shared_ptr<TlsContext> tls = TestTls::server();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return;
    m_child = ::fork();
    if (m_child == 0) {
        QCoreApplication app(argc, argv);
        MethodRegistry registry;
        WireFixtureState state;
        addWireFixtureMethods(registry, state);
        if (more)
            more(registry);
        ProtocolServer server(registry);
        server.setTls(tls);
        ProtocolServer plainServer(registry);
        const quint16 ports[2] = {server.listen(QStringLiteral("127.0.0.1"), 0),
                                  plainServer.listen(QStringLiteral("127.0.0.1"), 0)};
        if (::write(pipeFds[1], ports, sizeof ports) != sizeof ports)
            ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    quint16 ports[2] = {0, 0};
    if (m_child > 0 && ::read(pipeFds[0], ports, sizeof ports) == sizeof ports) {
        m_port = ports[0];
        m_plainPort = ports[1];
    }
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

ChildFixtureServer::~ChildFixtureServer()
{
    if (m_child > 0) {
        ::kill(m_child, SIGTERM);
        ::waitpid(m_child, nullptr, 0);
    }
}
