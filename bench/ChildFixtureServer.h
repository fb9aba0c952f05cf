#pragma once

#include <QtGlobal>

#include <functional>

#include <sys/types.h>

class MethodRegistry;

// The fixture protocol server in a child process, so a benchmark's memory and CPU figures are
// the client's own. Forks before the caller creates any thread or application object. It
// speaks TLS with a throw-away authority that this process trusts (PARVELA_SERVER_CA), and
// plain TCP on a second loopback port for comparison.
class ChildFixtureServer
{
public:
    // `more` adds methods of a benchmark's own beside the fixture's.
    ChildFixtureServer(int argc, char **argv, const std::function<void(MethodRegistry &)> &more = {});
    ~ChildFixtureServer();
    ChildFixtureServer(const ChildFixtureServer &) = delete;
    ChildFixtureServer &operator=(const ChildFixtureServer &) = delete;

    // 0 when the child could not be started.
    quint16 port() const { return m_port; }
    // The same methods without TLS; a client reaches it with PARVELA_SERVER_PLAIN=1.
    quint16 plainPort() const { return m_plainPort; }

private:
    pid_t m_child = -1;
    quint16 m_port = 0;
    quint16 m_plainPort = 0;
};
