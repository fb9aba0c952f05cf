// The client's reading of whole answers as a server sends them: the greeting's Welcome, a
// command's Prepared, the Reply of an execute with its out-parameters and result objects, a
// result set (Rows batches up to RowsEnd), a stream (Chunks up to StreamEnd), an Error anywhere.
// The input is everything "the server" sends on one connection: a loopback listener accepts the
// client's connection, writes those bytes and closes its side, so an answer that stops early ends
// at once. The first byte picks the call the client makes (see Call), through the real proxy.
// Only the client's own DSException may escape a call; a call that returns holds what the
// answer promised (every announced row, a stream copy of its announced size); a first answer
// skipped by the next call ends that call as reading it would have.
#include "FuzzCheck.h"

#include "remote/ChannelPool.h"
#include "remote/DSConnection.h"
#include "remote/DSException.h"
#include "remote/MemTable.h"
#include "remote/RemoteStream.h"
#include "remote/ResultSetReader.h"
#include "remote/TServerMethods1Client.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Loopback listener on a thread of its own: for each input it accepts one connection, sends the
// bytes, shuts its sending side and reads what the client sent until the client closes (closing
// with the client's bytes unread would reset the connection and could drop the answer's tail).
class ScriptedServer
{
public:
    ScriptedServer()
    {
        m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        FUZZ_CHECK(m_listenFd >= 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        FUZZ_CHECK(::bind(m_listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0);
        FUZZ_CHECK(::listen(m_listenFd, 4) == 0);
        socklen_t len = sizeof addr;
        FUZZ_CHECK(::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&addr), &len) == 0);
        m_port = ntohs(addr.sin_port);
        std::thread([this] { serveForever(); }).detach();
    }

    quint16 port() const { return m_port; }

    // Hands the next connection's bytes to the server thread.
    void answerNext(const char *data, size_t size)
    {
        std::lock_guard lock(m_mutex);
        m_data = data;
        m_size = size;
        m_pending = true;
        m_done = false;
        m_wake.notify_all();
    }

    // Waits until the server thread is through with the connection (the bytes stay the caller's).
    void waitDone()
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_done; });
    }

private:
    void serveForever()
    {
        for (;;) {
            const char *data = nullptr;
            size_t size = 0;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_pending; });
                m_pending = false;
                data = m_data;
                size = m_size;
            }
            serveOne(data, size);
            std::lock_guard lock(m_mutex);
            m_done = true;
            m_wake.notify_all();
        }
    }

    void serveOne(const char *data, size_t size)
    {
        pollfd p{m_listenFd, POLLIN, 0};
        if (::poll(&p, 1, 10000) != 1)
            return; // the client never came: it failed before connecting
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        const timeval patience{5, 0}; // a client that neither reads nor closes is a hang libFuzzer reports
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        while (size > 0) {
            const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0)
                break; // the client stopped reading and closed
            data += n;
            size -= size_t(n);
        }
        ::shutdown(fd, SHUT_WR);
        char sink[4096];
        while (::recv(fd, sink, sizeof sink, 0) > 0) {
        }
        ::close(fd);
    }

    int m_listenFd = -1;
    quint16 m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    const char *m_data = nullptr;
    size_t m_size = 0;
    bool m_pending = false;
    bool m_done = false;
};

// The calls the first input byte picks: one of each kind of answer, and the same call made
// twice with the first answer's rows or bytes left unread, so that the second call skips them.
// Skipping must come to what reading does: the bytes go a second time to a client that reads
// the first answer to its end, and both must end alike.
enum class Call {
    ObjectWithOuts, // GirisYap: an object, out text and out integers
    Scalar, // SepetEkle: an integer, eleven inputs
    ResultSet, // SepetVer read into a table
    StreamWithOuts, // BelgeIndir2 copied as the document window copies it
    ObjectTree, // AcilisEkranlarVer2: an object holding a list of objects
    ResultSetTwice, // SepetVer left unread, then SepetVer into a table
    StreamTwice, // BelgeIndir2 read in part, then BelgeIndir2 copied
    Count
};

// How a call on one connection ended: raised, or returned with what it read.
struct Outcome
{
    bool returned = false;
    qint64 rows = -1;
    std::optional<QByteArray> copy;
    bool operator==(const Outcome &) const = default;
};

void checkCellsReadable(const MemTable &table)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int col = 0; col < table.columnCount(); ++col) {
            FUZZ_CHECK(table.value(row, col).isValid() != table.isNull(row, col));
            (void)table.text(row, col);
        }
    }
}

qint64 readResultSet(TServerMethods1Client &proxy)
{
    ResultSetReader *reader = proxy.SepetVer(1);
    MemTable table;
    CopyResultSet(reader, table);
    // Read to its end: every row the answer counted is in the table, and the count it
    // announced with the reply, when it gave one.
    FUZZ_CHECK(reader->isFinished());
    FUZZ_CHECK(qint64(table.rowCount()) == reader->rowsRead());
    FUZZ_CHECK(table.columnCount() == reader->columns().size());
    const qint64 announced = proxy.command(QStringLiteral("SepetVer")).output(1).announcedRows();
    FUZZ_CHECK(announced < 0 || announced == table.rowCount());
    checkCellsReadable(table);
    return table.rowCount();
}

std::optional<QByteArray> copyStream(TServerMethods1Client &proxy)
{
    qint64 size = -1;
    QString name;
    RemoteStream *stream = proxy.BelgeIndir2(1, size, name, nullptr);
    const std::optional<QByteArray> copy = KopyalaAkis(stream, size, 1024);
    if (copy) {
        // A copy is kept only whole: as long as announced, within the cap, the stream at its end.
        FUZZ_CHECK(qint64(copy->size()) == size);
        FUZZ_CHECK(size <= WireLimits::maxStreamBytes);
        FUZZ_CHECK(stream->position() == size);
        FUZZ_CHECK(stream->isFinished());
    }
    return copy;
}

// The first answer to BelgeIndir2: `whole` reads all its bytes, else one read's worth.
void readStreamStart(TServerMethods1Client &proxy, bool whole)
{
    qint64 size = -1;
    QString name;
    RemoteStream *stream = proxy.BelgeIndir2(1, size, name, nullptr);
    char some[1024];
    while (stream && stream->read(some, sizeof some) > 0 && whole) {
    }
}

// Makes the call; `readFirst` reads a first answer the second call of its kind would skip.
void makeCall(Call call, TServerMethods1Client &proxy, bool readFirst, Outcome &outcome)
{
    switch (call) {
    case Call::ObjectWithOuts: {
        QString session;
        int state = -1;
        int wait = -1;
        (void)proxy.GirisYap(QStringLiteral("IST1"), QStringLiteral("BAYI1"), QStringLiteral("GIZLI"), session, state, wait);
        break;
    }
    case Call::Scalar:
        (void)proxy.SepetEkle(nullptr, 1, 2, QStringLiteral("869"), QStringLiteral("FREN"), 1, 20, 10.5, 0, 3, 0);
        break;
    case Call::ResultSet:
        outcome.rows = readResultSet(proxy);
        break;
    case Call::StreamWithOuts:
        outcome.copy = copyStream(proxy);
        break;
    case Call::ObjectTree:
        (void)proxy.AcilisEkranlarVer2();
        break;
    case Call::ResultSetTwice:
        if (readFirst)
            (void)readResultSet(proxy);
        else
            (void)proxy.SepetVer(1);
        outcome.rows = readResultSet(proxy);
        break;
    case Call::StreamTwice:
        readStreamStart(proxy, readFirst);
        outcome.copy = copyStream(proxy);
        break;
    case Call::Count:
        break;
    }
    outcome.returned = true;
}

ScriptedServer &server()
{
    static ScriptedServer *instance = [] {
        qputenv("PARVELA_SERVER_PLAIN", "1"); // the listener speaks plain TCP on loopback
        ChannelPool::shared().setKeepTimeMs(0); // every input its own connection, closed after the call
        return new ScriptedServer;
    }();
    return *instance;
}

// One connection that the server answers with `bytes`, and the call made on it.
Outcome callOnce(Call call, QByteArrayView bytes, bool readFirst)
{
    ScriptedServer &peer = server();
    peer.answerNext(bytes.data(), size_t(bytes.size()));
    Outcome outcome;
    try {
        DSConnection connection;
        connection.setParam(QStringLiteral("Port"), QString::number(peer.port()));
        connection.setTimeouts(2000, 2000);
        connection.open();
        TServerMethods1Client proxy(connection);
        makeCall(call, proxy, readFirst, outcome);
    } catch (const DSException &) {
        // The client's own refusal of a broken answer, or its end.
        outcome = {};
    } catch (const std::exception &e) {
        std::fprintf(stderr, "not a DSException escaped the call: %s\n", e.what());
        FUZZ_CHECK(false);
    }
    peer.waitDone();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const Call call = Call(data[0] % quint8(Call::Count));
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const Outcome skipped = callOnce(call, bytes, false);
    if (call == Call::ResultSetTwice || call == Call::StreamTwice)
        FUZZ_CHECK(callOnce(call, bytes, true) == skipped);
    return 0;
}
