// Result-set transfer into the in-memory table over loopback TLS and over plain loopback TCP,
// each next to a raw copy of the same bytes over the same kind of connection, with the client's
// peak memory per transfer; then the two ends timed apart; then the cost of one whole call over
// TLS next to plain TCP, with the connection kept between calls and with a new (resumed)
// connection per call. `--transfer-only` leaves out the whole calls.
// The protocol server runs in a child process so the client's peak memory is its own; the client
// keeps freed memory for its next tables as the client program does.

#include "ChannelPool.h"
#include "DSConnection.h"
#include "MemTable.h"
#include "ResultSetReader.h"
#include "SocketChannel.h"
#include "TlsContext.h"
#include "TlsStream.h"
#include "tests/server/TestTls.h"
#include "TServerMethods1Client.h"
#include "VectorState.h"
#include "ChildFixtureServer.h"
#include "WireFixtureMethods.h"
#include "platform/MemoryReuse.h"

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
// A figure of /proc/self/status in KiB ("VmHWM", "VmRSS"), -1 when unreadable.
long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Starts a new peak-memory window: the kernel's high-water mark falls back to the present size.
void resetPeakRss()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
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

constexpr size_t copyChunk = 256 * 1024;
// Runs of each measure, the best kept: on a shared machine one run in three may be slowed by a
// neighbour, so a few more keep the ratios of one run comparable.
constexpr int copyRounds = 7;
constexpr int transferRepeats = 7;

// One end of a raw copy: plain send/recv, or the same through TLS with the contexts the client
// and the fixture server use. Blocking sockets; nothing is framed or decoded.
class CopyEnd
{
public:
    CopyEnd(int fd, std::unique_ptr<TlsStream> tls) : m_fd(fd), m_tls(std::move(tls))
    {
        const int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (m_tls) {
            TlsIo state;
            do {
                state = m_tls->handshake();
            } while (state == TlsIo::WantRead || state == TlsIo::WantWrite);
        }
    }
    ~CopyEnd()
    {
        m_tls.reset();
        ::close(m_fd);
    }
    qsizetype send(const char *from, qsizetype size)
    {
        if (!m_tls)
            return ::send(m_fd, from, size_t(size), MSG_NOSIGNAL);
        TlsIo state = TlsIo::Done;
        const qsizetype n = m_tls->write(from, size, state);
        return n > 0 ? n : -1;
    }
    qsizetype receive(char *to, qsizetype room)
    {
        if (!m_tls)
            return ::recv(m_fd, to, size_t(room), 0);
        TlsIo state = TlsIo::Done;
        const qsizetype n = m_tls->read(to, room, state);
        return n > 0 ? n : -1;
    }

private:
    int m_fd;
    std::unique_ptr<TlsStream> m_tls;
};

// The floor for a transfer: the same number of bytes copied through one loopback connection in
// 256 KiB writes and reads, with nothing decoded; through TLS when `tls`, timed from the end of
// the handshake (the transfer, too, runs on a connection kept from an earlier call). Best of
// `copyRounds`, in seconds.
double rawLoopbackCopy(quint64 bytes, bool tls)
{
    const std::shared_ptr<TlsContext> serverTls = tls ? TestTls::server() : nullptr;
    const std::shared_ptr<TlsContext> clientTls = tls ? TlsContext::client({qEnvironmentVariable("PARVELA_SERVER_CA"), {}}) : nullptr;
    double best = 1e9;
    for (int round = 0; round < copyRounds; ++round) {
        sockaddr_in addr{};
        const int listener = loopbackListener(addr);
        const quint16 port = ntohs(addr.sin_port);
        std::thread writer([listener, bytes, serverTls] {
            const int fd = ::accept(listener, nullptr, nullptr);
            CopyEnd end(fd, serverTls ? TlsStream::server(fd, serverTls) : nullptr);
            std::vector<char> chunk(copyChunk, 'x');
            for (quint64 sent = 0; sent < bytes;) {
                const qsizetype n = end.send(chunk.data(), qsizetype(std::min<quint64>(chunk.size(), bytes - sent)));
                if (n <= 0)
                    break;
                sent += quint64(n);
            }
        });
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        QElapsedTimer t;
        t.start();
        ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        {
            CopyEnd end(fd, clientTls ? TlsStream::client(fd, clientTls, QStringLiteral("127.0.0.1"), port, QStringLiteral("127.0.0.1")) : nullptr);
            if (tls)
                t.restart();
            std::vector<char> buffer(copyChunk);
            for (quint64 got = 0; got < bytes;) {
                const qsizetype n = end.receive(buffer.data(), qsizetype(buffer.size()));
                if (n <= 0)
                    break;
                got += quint64(n);
            }
            best = std::min(best, t.nsecsElapsed() / 1e9);
            writer.join();
        }
        ::close(listener);
    }
    return best;
}

struct Transfer
{
    double seconds = 1e9; // best run
    quint64 wireBytes = 0;
    qsizetype tableBytes = 0;
    long peakGrowthKb = 0; // the most a run added to the client's resident memory at its peak
};

// `rows` rows of the fixture's stock search into a new table, best of several runs. `plain`:
// over the fixture's plain TCP port instead of TLS.
Transfer transfer(quint16 port, int rows, bool plain)
{
    if (plain)
        qputenv("PARVELA_SERVER_PLAIN", "1");
    ChannelPool::shared().clear();
    auto c = connectionTo(port);
    Transfer result;
    // One call first, untimed: the fixture makes its catalogue's texts for this size once, and
    // the connection every timed call uses is opened and kept.
    for (int i = -1; i < transferRepeats; ++i) {
        resetPeakRss();
        const long before = statusKb("VmRSS");
        MemTable table;
        const quint64 received = c->bytesReceived();
        QElapsedTimer t;
        t.start();
        c->open();
        {
            TServerMethods1Client proxy(*c);
            CopyResultSet(proxy.StokAraKorven(QString::number(rows), std::make_unique<TSonucBilgisi>()), table);
        }
        c->close();
        const double seconds = t.nsecsElapsed() / 1e9;
        if (table.rowCount() != rows)
            std::fprintf(stderr, "wrong row count %d\n", table.rowCount());
        // The first call's table lands in fresh memory; the later ones may reuse what it freed.
        result.peakGrowthKb = std::max(result.peakGrowthKb, statusKb("VmHWM") - before);
        if (i < 0)
            continue;
        result.seconds = std::min(result.seconds, seconds);
        result.wireBytes = c->bytesReceived() - received;
        result.tableBytes = table.memoryBytes();
    }
    ChannelPool::shared().clear();
    qunsetenv("PARVELA_SERVER_PLAIN");
    return result;
}

void printTransfer(quint16 tlsPort, quint16 plainPort, int rows)
{
    const Transfer secure = transfer(tlsPort, rows, false);
    const Transfer plain = transfer(plainPort, rows, true);
    const double rawTls = rawLoopbackCopy(secure.wireBytes, true);
    const double rawPlain = rawLoopbackCopy(plain.wireBytes, false);
    const long peakKb = std::max(secure.peakGrowthKb, plain.peakGrowthKb);
    std::printf("%7d rows x %d cols, wire %.1f MB, table %.1f MB:\n", rows, fixtureStockColumnCount(),
                secure.wireBytes / 1e6, secure.tableBytes / 1e6);
    std::printf("  TLS:   transfer %7.1f ms (%8.0f rows/s, %6.1f MB/s)  raw TLS copy %6.1f ms  ratio %5.2f\n",
                secure.seconds * 1000, rows / secure.seconds, secure.wireBytes / secure.seconds / 1e6, rawTls * 1000,
                secure.seconds / rawTls);
    std::printf("  plain: transfer %7.1f ms (%8.0f rows/s, %6.1f MB/s)  raw TCP copy %6.1f ms  ratio %5.2f\n",
                plain.seconds * 1000, rows / plain.seconds, plain.wireBytes / plain.seconds / 1e6, rawPlain * 1000,
                plain.seconds / rawPlain);
    std::printf("  client memory at its peak during a transfer: +%.1f MB = %.2f x the wire bytes, %.2f x the table"
                "  (process peak %ld MB)\n",
                peakKb * 1024 / 1e6, peakKb * 1024.0 / double(secure.wireBytes),
                peakKb * 1024.0 / double(secure.tableBytes), statusKb("VmHWM") / 1024);
}

// The two ends of a transfer apart, in this process and without a connection: the server's
// writing of the rows into batches (each dropped when taken, as the server sends and frees it),
// and the client's copying of the same batches into a new table whose rows were announced.
// Best of three each.
void printEnds(int rows)
{
    double encode = 1e9;
    double decode = 1e9;
    for (int round = 0; round < 3; ++round) {
        const QList<QByteArray> batches = fixtureStockBatches(rows); // also makes the fixture's texts
        RowBatchWriter writer(fixtureStockColumns());
        const auto source = fixtureStockSource(rows);
        QElapsedTimer t;
        t.start();
        for (bool more = true; more;) {
            VectorState::clearUpperHalves(); // as the server does before each batch
            more = source(writer);
            writer.takeBatches();
        }
        encode = std::min(encode, t.nsecsElapsed() / 1e6);
        MemTable table;
        for (const ColumnDesc &c : fixtureStockColumns())
            table.addColumn(c);
        table.open();
        t.restart();
        table.reserveRows(rows);
        for (const QByteArray &batch : batches)
            appendRowBatch(table, batch, fixtureStockColumnCount());
        decode = std::min(decode, t.nsecsElapsed() / 1e6);
    }
    std::printf("  the ends apart (%d rows): the server writes the batches in %.1f ms, the client copies them into a"
                " new table in %.1f ms\n", rows, encode, decode);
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
    platform::keepFreedMemoryForReuse(); // as the client program does; the server was forked before
    std::printf("Result-set transfer into the in-memory table (best of several runs; call, rows and copy into the\n"
                "table), over loopback TLS and over plain loopback TCP, each next to a raw copy of the same number\n"
                "of bytes over the same kind of connection (ratio = transfer / raw copy):\n");
    const bool transferOnly = app.arguments().contains(QStringLiteral("--transfer-only"));
    for (int rows : {1000, 10000, 100000})
        printTransfer(port, server.plainPort(), rows);
    printEnds(100000);
    if (!transferOnly)
        wholeCallTlsAndPlain(port, server.plainPort());
    return 0;
}
