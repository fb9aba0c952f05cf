// Result-set transfer into the in-memory table over loopback TLS, and the cost of one whole call
// over TLS with session resumption next to plain TCP.
// The protocol server runs in a child process so the client's peak memory is its own.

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
#include <vector>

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
    std::printf("%7d rows x %d cols: %8.1f ms  %10.0f rows/s  %7.1f MB/s  wire %6.1f MB  table %6.1f MB  peak RSS %ld MB\n",
                rows, fixtureStockColumnCount(), best * 1000, rows / best, bytes / best / 1e6, bytes / 1e6,
                tableBytes / 1e6, peakRssKb() / 1024);
}

struct CallCost
{
    double medianMicros = 0;
    double p99Micros = 0;
    int resumed = 0;
};

CallCost wholeCall(quint16 port, int calls)
{
    auto c = connectionTo(port);
    std::vector<double> micros;
    micros.reserve(calls);
    CallCost cost;
    for (int i = 0; i < calls; ++i) {
        QElapsedTimer t;
        t.start();
        c->close();
        c->open();
        cost.resumed += c->channel().resumedTls();
        {
            TServerMethods1Client proxy(*c);
            proxy.EchoString(QStringLiteral("ping"));
        }
        c->close();
        micros.push_back(t.nsecsElapsed() / 1e3);
    }
    std::sort(micros.begin(), micros.end());
    cost.medianMicros = micros[calls / 2];
    cost.p99Micros = micros[calls * 99 / 100];
    return cost;
}

// The client opens a connection per call, so this is the price of TLS the screens pay.
void wholeCallTlsAndPlain(quint16 tlsPort, quint16 plainPort)
{
    const int calls = 2000;
    const CallCost secure = wholeCall(tlsPort, calls);
    qputenv("PARVELA_SERVER_PLAIN", "1");
    const CallCost plain = wholeCall(plainPort, calls);
    qunsetenv("PARVELA_SERVER_PLAIN");
    std::printf("whole call (open, prepare, execute, close) of EchoString, %d calls:\n", calls);
    std::printf("  TLS, session resumed in %d of %d: median %.0f us, p99 %.0f us\n", secure.resumed, calls,
                secure.medianMicros, secure.p99Micros);
    std::printf("  plain loopback TCP:             median %.0f us, p99 %.0f us\n", plain.medianMicros, plain.p99Micros);
    std::printf("  TLS / plain (median): %.2f\n", secure.medianMicros / plain.medianMicros);
}
} // namespace

int main(int argc, char **argv)
{
    ChildFixtureServer server(argc, argv);
    const quint16 port = server.port();
    if (port == 0)
        return 1;
    QCoreApplication app(argc, argv);
    std::printf("Result-set transfer into the in-memory table over loopback TLS (best of several runs):\n");
    for (int rows : {1000, 10000, 100000})
        transfer(port, rows);
    wholeCallTlsAndPlain(port, server.plainPort());
    return 0;
}
