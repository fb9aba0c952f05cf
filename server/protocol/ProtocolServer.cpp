#include "ProtocolServer.h"

#include "ByteIo.h"
#include "DSException.h"
#include "MethodRegistry.h"
#include "RequestLimits.h"
#include "SessionGate.h"
#include "ServerCall.h"
#include "SocketChannel.h"
#include "TlsContext.h"
#include "VectorState.h"
#include "WireCodec.h"

#include <QDebug>
#include <QHash>

#include <arpa/inet.h>
#include <openssl/crypto.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// What a client reads of a failure inside the server; the detail stays in the server's log.
QString internalFailure()
{
    return QStringLiteral("Sunucu hatası: işlem tamamlanamadı.");
}

constexpr int tlsHandshakeTimeoutMs = 10000;
// How long the accept loop rests when the process is out of descriptors or memory.
constexpr std::chrono::milliseconds acceptBackoff{100};

bool outOfResources(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

// The refusal as one Error frame, written only if the socket takes it at once.
void sendRefusal(int fd, const QString &refusal)
{
    const QByteArray payload = WireCodec::errorPayload(QStringLiteral("EBaglantiSiniri"), refusal);
    const QByteArray frame = encodeFrameHeader(FrameType::Error, quint32(payload.size())) + payload;
    [[maybe_unused]] const ssize_t sent = ::send(fd, frame.constData(), size_t(frame.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
}

[[noreturn]] void badRequest(const QString &what)
{
    throw DSException(what, QStringLiteral("EServerMethodError"));
}

bool valueFits(const Value &v, ValueType declared)
{
    if (v.type() == declared)
        return true;
    // A missing object travels as null.
    return v.isNull() && declared == ValueType::Object;
}

// One connection's state: the commands it prepared, by handle.
class Session
{
public:
    Session(const MethodRegistry &registry, SocketChannel &channel, SessionGate *gate, const QString &address)
        : m_registry(registry), m_channel(channel), m_gate(gate)
    {
        m_caller.address = address;
    }

    void handshake()
    {
        const Frame hello = m_channel.readFrame();
        if (hello.type != FrameType::Hello)
            badRequest(QStringLiteral("Protocol error: the session must start with a greeting"));
        ByteReader r(hello.payload);
        const quint32 version = r.u32();
        r.text();
        // A signed-in client presents its session secret after its name.
        if (!r.atEnd())
            m_caller.secret = r.text();
        if (version != protocolVersion)
            badRequest(QStringLiteral("Protocol version %1 is not supported").arg(version));
        QByteArray welcome;
        ByteWriter(welcome).u32(protocolVersion);
        m_channel.sendFrame(FrameType::Welcome, welcome);
    }

    // Handles one request; protocol errors raise, method errors are answered.
    void handle(const Frame &frame)
    {
        switch (frame.type) {
        case FrameType::Prepare:
            prepare(frame.payload);
            break;
        case FrameType::Execute:
            execute(frame.payload);
            break;
        default:
            badRequest(QStringLiteral("Protocol error: unexpected message type %1").arg(int(frame.type)));
        }
    }

private:
    void prepare(const QByteArray &payload)
    {
        ByteReader r(payload);
        const QString text = r.text();
        r.expectEnd();
        const MethodSpec *method = m_registry.find(text);
        if (!method) {
            sendError(QStringLiteral("EServerMethodError"), QStringLiteral("Server method %1 not found").arg(text));
            return;
        }
        if (m_prepared.size() >= RequestLimits::maxPreparedHandles)
            badRequest(QStringLiteral("Protocol error: more than %1 prepared commands on one connection")
                           .arg(RequestLimits::maxPreparedHandles));
        m_registry.notePrepared(*method);
        const quint32 handle = quint32(m_prepared.size()) + 1;
        m_prepared.insert(handle, method);
        QByteArray answer;
        ByteWriter w(answer);
        w.u32(handle);
        WireCodec::writeParams(w, method->params);
        m_channel.sendFrame(FrameType::Prepared, answer);
    }

    void execute(const QByteArray &payload)
    {
        ByteReader r(payload);
        const MethodSpec *method = m_prepared.value(r.u32());
        if (!method)
            badRequest(QStringLiteral("Protocol error: execute of a command that was not prepared"));
        const quint16 count = r.u16();
        if (count > WireLimits::maxParams)
            badRequest(QStringLiteral("Protocol error: too many parameters"));
        QList<Value> inputs;
        inputs.reserve(count);
        for (int i = 0; i < count; ++i)
            inputs.append(WireCodec::readValue(r));
        r.expectEnd();

        struct CallEnd
        {
            const MethodRegistry &registry;
            ~CallEnd() { registry.callEnded(); }
        } end{m_registry};
        ServerCall call(*method, inputs);
        QByteArray reply;
        try {
            checkArguments(*method, inputs);
            if (m_gate)
                m_gate->admit(m_caller, *method);
            call.setCaller(m_caller);
            VectorState::clearUpperHalves(); // after the method lookups, before the method's work
            method->handler(call);
            reply = replyPayload(call);
        } catch (const DSException &e) {
            sendError(e.className(), e.message());
            return;
        } catch (const std::exception &e) {
            // Whatever else went wrong inside the server stays in its log.
            qWarning().noquote() << method->name << "failed:" << e.what();
            sendError(QStringLiteral("Exception"), internalFailure());
            return;
        }
        m_registry.callEnded(); // before the answer travels: nothing of the store is needed for it
        sendAnswer(call, reply);
    }

    static void checkArguments(const MethodSpec &method, const QList<Value> &inputs)
    {
        qsizetype expected = 0;
        for (const ParamSpec &p : method.params)
            expected += p.direction != ParamDirection::Return;
        if (inputs.size() != expected)
            badRequest(QStringLiteral("%1 expects %2 parameters, %3 were sent").arg(method.name).arg(expected).arg(inputs.size()));
        for (int i = 0; i < inputs.size(); ++i) {
            const ParamSpec &p = method.params.at(i);
            if (p.direction == ParamDirection::In && !valueFits(inputs.at(i), p.type))
                badRequest(QStringLiteral("Parameter %1 (%2) of %3 must be %4, not %5")
                               .arg(i)
                               .arg(p.name, method.name, valueTypeName(p.type), valueTypeName(inputs.at(i).type())));
            checkSize(method, p, inputs.at(i));
        }
    }

    static void checkSize(const MethodSpec &method, const ParamSpec &p, const Value &v)
    {
        if (v.type() == ValueType::Text && v.toText().size() > method.maxTextLength)
            badRequest(QStringLiteral("%1 alanı çok uzun (%2 karakter; en çok %3)")
                           .arg(p.name)
                           .arg(v.toText().size())
                           .arg(method.maxTextLength)
                       + QStringLiteral(" [%1]").arg(method.name));
        // The stores would not agree on it: PostgreSQL cuts a text at U+0000, SQLite keeps it
        // whole, and SQLite's full-text search fails on it.
        if (v.type() == ValueType::Text && v.toText().contains(QChar(u'\0')))
            badRequest(QStringLiteral("%1 alanında geçersiz karakter (U+0000) var [%2]").arg(p.name, method.name));
        if (v.type() == ValueType::Object && v.json().size() > RequestLimits::maxObjectBytes)
            badRequest(QStringLiteral("%1 nesnesi çok büyük (%2 bayt) [%3]").arg(p.name).arg(v.json().size()).arg(method.name));
    }

    // The outputs and the return value; an answer no client would accept is a method error.
    static QByteArray replyPayload(const ServerCall &call)
    {
        QByteArray reply;
        ByteWriter w(reply);
        w.u16(quint16(call.answers().size()));
        for (const Value &v : call.answers())
            WireCodec::writeValue(w, v);
        if (quint64(reply.size()) > WireLimits::maxMessagePayload)
            throw DSException(QStringLiteral("The answer of %1 (%2 bytes) exceeds the limit of %3 bytes")
                                  .arg(call.method().name)
                                  .arg(reply.size())
                                  .arg(WireLimits::maxMessagePayload));
        return reply;
    }

    void sendAnswer(ServerCall &call, const QByteArray &reply)
    {
        m_channel.sendFrame(FrameType::Reply, reply);

        if (call.rows()) {
            RowBatchWriter &rows = *call.rows();
            for (bool more = true; more;) {
                VectorState::clearUpperHalves(); // what ran since may have dirtied them again
                if (!call.rowSource())
                    more = false;
                else if (!nextRows(call, rows, more))
                    return; // the error ended the answer
                for (const QByteArray &batch : rows.takeBatches())
                    m_channel.sendFrame(FrameType::Rows, batch);
            }
            const qint64 announced = call.answers().constLast().announcedRows();
            if (announced >= 0 && announced != rows.rowCount()) {
                qWarning().noquote() << call.method().name << "announced" << announced << "rows and made" << rows.rowCount();
                sendError(QStringLiteral("Exception"), internalFailure());
                return;
            }
            QByteArray end;
            ByteWriter(end).i64(rows.rowCount());
            m_channel.sendFrame(FrameType::RowsEnd, end);
        } else if (call.streamBytes()) {
            const QByteArray &bytes = *call.streamBytes();
            for (qsizetype at = 0; at < bytes.size(); at += WireLimits::streamChunkBytes)
                m_channel.sendFrame(FrameType::Chunk, QByteArrayView(bytes).sliced(at, std::min<qsizetype>(WireLimits::streamChunkBytes, bytes.size() - at)));
            m_channel.sendFrame(FrameType::StreamEnd, {});
        }
    }

    // The next rows of a streamed result set. A failure after rows went out is answered with an
    // error frame in their place, which the client reads as the call's error; false then.
    bool nextRows(const ServerCall &call, RowBatchWriter &rows, bool &more)
    {
        try {
            more = call.rowSource()(rows);
            return true;
        } catch (const DSException &e) {
            sendError(e.className(), e.message());
        } catch (const std::exception &e) {
            qWarning().noquote() << call.method().name << "failed while sending rows:" << e.what();
            sendError(QStringLiteral("Exception"), internalFailure());
        }
        return false;
    }

    void sendError(const QString &className, const QString &message)
    {
        m_channel.sendFrame(FrameType::Error, WireCodec::errorPayload(className, message));
    }

    const MethodRegistry &m_registry;
    SocketChannel &m_channel;
    SessionGate *m_gate;
    CallerIdentity m_caller;
    QHash<quint32, const MethodSpec *> m_prepared;
};

} // namespace

ProtocolServer::ProtocolServer(const MethodRegistry &registry) : m_registry(registry)
{
}

ProtocolServer::~ProtocolServer()
{
    stop();
}

quint16 ProtocolServer::listen(const QString &address, quint16 port)
{
    if (!m_tls && !address.startsWith(QLatin1String("127.")))
        throw DSException(QStringLiteral("Plain TCP is served on a loopback address only; %1 needs a TLS certificate").arg(address));
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        throw DSException(QStringLiteral("Cannot create the listening socket"));
    const int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.toLatin1().constData(), &addr.sin_addr) != 1)
        throw DSException(QStringLiteral("Invalid listen address %1").arg(address));
    if (::bind(m_listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) < 0 || ::listen(m_listenFd, 128) < 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        ::close(m_listenFd);
        m_listenFd = -1;
        throw DSException(QStringLiteral("Cannot listen on %1:%2: %3").arg(address).arg(port).arg(reason));
    }
    socklen_t len = sizeof addr;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&addr), &len);
    m_stopping = false;
    m_acceptThread = std::thread([this] { acceptLoop(); });
    return ntohs(addr.sin_port);
}

void ProtocolServer::acceptLoop()
{
    while (!m_stopping) {
        pollfd p{m_listenFd, POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (outOfResources(errno)) {
                // The pending connection stays queued and poll would wake at once: wait until
                // sessions have ended and given their descriptors back instead of spinning.
                qWarning().noquote() << "Bağlantı kabul edilemedi:" << QString::fromLocal8Bit(std::strerror(errno));
                std::this_thread::sleep_for(acceptBackoff);
            }
            continue;
        }
        // The slot is taken before anything else is spent on the connection (a thread, the TLS
        // handshake), so peers that never finish their handshake count against the caps too.
        ConnectionLimits::Slot slot = admitConnection(fd);
        if (!slot) {
            ::close(fd);
            continue;
        }
        start(fd, std::move(slot));
    }
}

void ProtocolServer::start(int fd, ConnectionLimits::Slot slot)
{
    {
        std::lock_guard lock(m_mutex);
        m_sessionFds.insert(fd);
    }
    ++m_active;
    try {
        std::thread([this, fd, slot = std::move(slot)]() mutable { serve(fd, std::move(slot)); }).detach();
    } catch (const std::exception &e) {
        // No thread to be had: this connection goes (its slot with the failed thread's callable),
        // the server keeps serving the others.
        qWarning().noquote() << "Bağlantı için iş parçacığı açılamadı:" << e.what();
        sessionEnded(fd);
    }
}

void ProtocolServer::serve(int fd, ConnectionLimits::Slot slot)
{
    {
        // Given back before the session counts as done: stop() may end the limits with it.
        const ConnectionLimits::Slot held = std::move(slot);
        SocketChannel channel(::dup(fd));
        channel.setReadTimeout(30000);
        // Requests are small; a client never gets to make the server hold more than one frame.
        channel.setMessageLimit(WireLimits::maxRequestPayload);
        // A failed handshake closes the channel, so nothing below reaches that peer.
        secure(channel);
        Session session(m_registry, channel, m_registry.sessionGate(), held.address());
        try {
            if (channel.isOpen())
                session.handshake();
            while (channel.isOpen() && !m_stopping && channel.waitReadable(m_idleTimeoutMs)) {
                session.handle(channel.readFrame());
            }
        } catch (const DSException &e) {
            // The peer broke the protocol or went away: tell it if it still listens, then drop it.
            try {
                channel.sendFrame(FrameType::Error, WireCodec::errorPayload(e.className(), e.message()));
            } catch (const DSException &) {
            }
        }
    }
    // The thread's own OpenSSL state goes now, while stop() still waits for it: once this
    // session counts as done, the process may end and OpenSSL with it.
    OPENSSL_thread_stop();
    sessionEnded(fd);
}

void ProtocolServer::sessionEnded(int fd)
{
    std::lock_guard lock(m_mutex);
    m_sessionFds.erase(fd);
    ::close(fd);
    --m_active;
    m_sessionsDone.notify_all();
}

// A connection over the caps is dropped at once. Over TLS it gets nothing, since telling it why
// would cost a handshake; in the clear it is told why in one frame that never waits.
ConnectionLimits::Slot ProtocolServer::admitConnection(int fd)
{
    const QString address = peerAddressOf(fd);
    QString refusal;
    ConnectionLimits::Slot slot = m_limits->enter(address, refusal);
    if (!slot) {
        qWarning().noquote() << "Bağlantı reddedildi:" << address << refusal;
        if (!m_tls)
            sendRefusal(fd, refusal);
    }
    return slot;
}

void ProtocolServer::secure(SocketChannel &channel) const
{
    if (!m_tls)
        return;
    try {
        channel.startServerTls(m_tls, tlsHandshakeTimeoutMs);
    } catch (const DSException &) {
        // A peer that cannot finish the handshake (plain TCP, an untrusting client) gets nothing.
    }
}

void ProtocolServer::stop()
{
    m_stopping = true;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
    }
    std::unique_lock lock(m_mutex);
    for (int fd : m_sessionFds)
        ::shutdown(fd, SHUT_RDWR);
    m_sessionsDone.wait(lock, [this] { return m_active.load() == 0; });
}
