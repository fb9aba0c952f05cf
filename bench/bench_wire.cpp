// Result-set transfer into the in-memory table over loopback TLS, and the cost of one whole call
// over TLS next to plain TCP, with the connection kept between calls and with a new (resumed)
// connection per call.
// The protocol server runs in a child process so the client's peak memory is its own.

#include "ChannelPool.h"
#include "DSConnection.h"
#include "MemTable.h"
#include "ResultSetReader.h"
#include "SocketChannel.h"
#include "TServerMethods1Client.h"
#include "ChildFixtureServer.h"
#include "WireFixtureMethods.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

std::unique_ptr<DSConnection> connectionTo(quint16 port)
{
    auto c = std::make_unique<DSConnection>();
    c->setParam(QStringLiteral("Port"), QString::number(port));
    return c;
}

// A listening socket on a free loopback port; `addr` receives its address.
int loopbackListener(sockaddr_in &addr)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t length = sizeof addr;
    ::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    ::listen(listener, 16);
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &length);
    return listener;
}

// The floor for a transfer: the same number of bytes copied through a loopback TCP connection
// in 256 KiB reads and writes, with nothing decoded. Best of three, in seconds.
double rawLoopbackCopy(quint64 bytes)
{
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        sockaddr_in addr{};
        const int listener = loopbackListener(addr);
        std::thread writer([listener, bytes] {
            const int fd = ::accept(listener, nullptr, nullptr);
            std::vector<char> chunk(256 * 1024, 'x');
            for (quint64 sent = 0; sent < bytes;) {
                const ssize_t n = ::send(fd, chunk.data(), size_t(std::min<quint64>(chunk.size(), bytes - sent)), 0);
                if (n <= 0)
                    break;
                sent += quint64(n);
            }
            ::close(fd);
        });
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        QElapsedTimer t;
        t.start();
        ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        std::vector<char> buffer(256 * 1024);
        for (quint64 got = 0; got < bytes;) {
            const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (n <= 0)
                break;
            got += quint64(n);
        }
        best = std::min(best, t.nsecsElapsed() / 1e9);
        writer.join();
        ::close(fd);
        ::close(listener);
    }
    return best;
}

void transfer(quint16 port, int rows)
{
    auto c = connectionTo(port);
    double best = 1e9;
    quint64 bytes = 0;
    qsizetype tableBytes = 0;
    const int repeats = rows >= 100000 ? 3 : 5;
    for (int i = 0; i < repeats; ++i) {
        MemTable table;
        const quint64 before = c->bytesReceived();
        QElapsedTimer t;
        t.start();
        c->open();
        {
            TServerMethods1Client proxy(*c);
            CopyResultSet(proxy.StokAraKorven(QString::number(rows), std::make_unique<TSonucBilgisi>()), table);
        }
        c->close();
        best = std::min(best, t.nsecsElapsed() / 1e9);
        bytes = c->bytesReceived() - before;
        tableBytes = table.memoryBytes();
        if (table.rowCount() != rows)
            std::fprintf(stderr, "wrong row count %d\n", table.rowCount());
    }
    const double raw = rawLoopbackCopy(bytes);
    std::printf("%7d rows x %d cols: %8.1f ms  %10.0f rows/s  %7.1f MB/s  wire %6.1f MB  table %6.1f MB  peak RSS %ld MB"
                "  raw copy %6.1f ms  ratio %5.1f\n",
                rows, fixtureStockColumnCount(), best * 1000, rows / best, bytes / best / 1e6, bytes / 1e6,
                tableBytes / 1e6, peakRssKb() / 1024, raw * 1000, best / raw);
}

struct CallCost
{
    std::vector<double> micros;
    int resumed = 0;
    int fresh = 0; // calls that opened a new connection

    double percentile(int p)
    {
        std::sort(micros.begin(), micros.end());
        return micros[micros.size() * p / 100];
    }
};

// Adds `calls` calls to `cost`. `keepMs` 0: every call opens its own connection, as the client
// did before it kept them.
void wholeCalls(quint16 port, bool plain, int calls, int keepMs, CallCost &cost)
{
    if (plain)
        qputenv("PARVELA_SERVER_PLAIN", "1");
    ChannelPool::shared().clear();
    ChannelPool::shared().setKeepTimeMs(keepMs);
    auto c = connectionTo(port);
    for (int i = 0; i < calls; ++i) {
        QElapsedTimer t;
        t.start();
        cost.fresh += ChannelPool::shared().keptCount() == 0;
        c->open();
        cost.resumed += c->channel().resumedTls();
        {
            TServerMethods1Client proxy(*c);
            proxy.EchoString(QStringLiteral("ping"));
        }
        c->close();
        cost.micros.push_back(t.nsecsElapsed() / 1e3);
    }
    ChannelPool::shared().clear();
    ChannelPool::shared().setKeepTimeMs(ChannelPool::defaultKeepTimeMs);
    qunsetenv("PARVELA_SERVER_PLAIN");
}

// The floor for a whole call: a bare TCP connect to a loopback echo thread, four bytes there and
// back, close.
void bareConnectAndEcho(int calls, CallCost &cost)
{
    sockaddr_in addr{};
    const int listener = loopbackListener(addr);
    std::thread echo([listener, calls] {
        for (int i = 0; i < calls; ++i) {
            const int fd = ::accept(listener, nullptr, nullptr);
            char bytes[4];
            if (::recv(fd, bytes, sizeof bytes, MSG_WAITALL) == sizeof bytes)
                ::send(fd, bytes, sizeof bytes, MSG_NOSIGNAL);
            ::close(fd);
        }
    });
    for (int i = 0; i < calls; ++i) {
        QElapsedTimer t;
        t.start();
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        char bytes[4] = {'p', 'i', 'n', 'g'};
        ::send(fd, bytes, sizeof bytes, MSG_NOSIGNAL);
        ::recv(fd, bytes, sizeof bytes, MSG_WAITALL);
        ::close(fd);
        cost.micros.push_back(t.nsecsElapsed() / 1e3);
        ++cost.fresh;
    }
    echo.join();
    ::close(listener);
}

void printCost(const char *what, CallCost &cost)
{
    std::printf("  %-38s median %5.0f us, p99 %5.0f us  (new connections %d of %d, TLS resumed %d)\n", what,
                cost.percentile(50), cost.percentile(99), cost.fresh, int(cost.micros.size()), cost.resumed);
}

// What one call of a screen costs: open, prepare, execute, close. The client keeps a connection
// for the next call; the figures without keeping show what the handshakes alone cost. The four
// ways take turns in short rounds, so a busy machine weighs on each of them alike.
void wholeCallTlsAndPlain(quint16 tlsPort, quint16 plainPort)
{
    const int rounds = 20;
    const int callsPerRound = 100;
    CallCost secureKept, secureFresh, plainKept, plainFresh, bare;
    for (int round = 0; round < rounds; ++round) {
        bareConnectAndEcho(callsPerRound, bare);
        wholeCalls(tlsPort, false, callsPerRound, ChannelPool::defaultKeepTimeMs, secureKept);
        wholeCalls(tlsPort, false, callsPerRound, 0, secureFresh);
        wholeCalls(plainPort, true, callsPerRound, ChannelPool::defaultKeepTimeMs, plainKept);
        wholeCalls(plainPort, true, callsPerRound, 0, plainFresh);
    }
    std::printf("whole call (open, prepare, execute, close) of EchoString, %d calls each:\n", rounds * callsPerRound);
    printCost("TLS, connection kept:", secureKept);
    printCost("TLS, new connection, session resumed:", secureFresh);
    printCost("plain loopback TCP, connection kept:", plainKept);
    printCost("plain loopback TCP, new connection:", plainFresh);
    printCost("bare TCP connect + 4-byte echo:", bare);
    const double tls = secureKept.percentile(50);
    std::printf("  TLS / plain, both kept (median):            %.2f\n", tls / plainKept.percentile(50));
    std::printf("  TLS kept / plain new connection (median):   %.2f\n", tls / plainFresh.percentile(50));
    std::printf("  TLS / plain, both new connections (median): %.2f\n", secureFresh.percentile(50) / plainFresh.percentile(50));
    std::printf("  TLS kept / bare connect + echo (median):    %.2f\n", tls / bare.percentile(50));
    std::printf("  plain kept / bare connect + echo (median):  %.2f\n", plainKept.percentile(50) / bare.percentile(50));
}
} // namespace

int main(int argc, char **argv)
{
    ChildFixtureServer server(argc, argv);
    const quint16 port = server.port();
    if (port == 0)
        return 1;
    QCoreApplication app(argc, argv);
    std::printf("Result-set transfer into the in-memory table over loopback TLS (best of several runs), next to\n"
                "a raw loopback TCP copy of the same number of bytes (ratio = transfer / raw copy):\n");
    // `--transfer-only` leaves out the whole-call figures (for profiling the transfer).
    const bool transferOnly = app.arguments().contains(QStringLiteral("--transfer-only"));
    for (int rows : {1000, 10000, 100000})
        transfer(port, rows);
    if (!transferOnly)
        wholeCallTlsAndPlain(port, server.plainPort());
    return 0;
}
