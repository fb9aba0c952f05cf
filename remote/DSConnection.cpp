/*
 * Holds the published server address behind a mutex and implements DSConnection's life cycle
 * together with TrailerReader, which reads the tail of an answer. open reuses a pooled channel
 * together with its prepared commands, or else opens a new channel and exchanges Hello for
 * Welcome. close hands the channel to ChannelPool. A connection has at most one pending
 * TrailerReader. Starting another request, or registering a new reader, first skips the rest of
 * the pending answer. A reader dropped before its end marks the channel out of step.
 */
#include "DSConnection.h"

#include "ByteIo.h"
#include "DSException.h"
#include "ServerChannel.h"
#include "SocketChannel.h"
#include "TrailerReader.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace {
QMutex addressMutex;
// A function-local static is built on first use, so the address can be read or set from any static
// initialiser without order trouble.
QString &addressStorage()
{
    static QString address;
    return address;
}
} // namespace

QString publishedServerAddress()
{
    QMutexLocker lock(&addressMutex);
    return addressStorage();
}

void setPublishedServerAddress(const QString &address)
{
    QMutexLocker lock(&addressMutex);
    addressStorage() = address;
}

DSConnection::DSConnection()
{
    m_params = {
        {QStringLiteral("HostName"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("Port"), QStringLiteral("9090")},
        {QStringLiteral("CommunicationProtocol"), QStringLiteral("tcp/ip")},
        {QStringLiteral("DatasnapContext"), QStringLiteral("datasnap/")},
        {QStringLiteral("Filters"), QStringLiteral("{}")},
        {QStringLiteral("DSProxyPort"), QStringLiteral("8090")},
    };
}

DSConnection::~DSConnection()
{
    close();
}

void DSConnection::setTimeouts(int connectMs, int readMs)
{
    m_connectTimeoutMs = connectMs;
    m_readTimeoutMs = readMs;
    if (m_channel)
        m_channel->setReadTimeout(readMs);
}

void DSConnection::open()
{
    if (isOpen())
        return;
    bool portOk = false;
    // The port is checked before any pool lookup or connect. "0", "70000" and "abc" all raise
    // DSException here.
    const uint port = param(QStringLiteral("Port")).toUInt(&portOk);
    if (!portOk || port == 0 || port > 65535)
        throw DSException(QStringLiteral("Invalid port \"%1\"").arg(param(QStringLiteral("Port"))));
    const QString key = keptChannelKey();
    // A pooled channel arrives with a byte count from earlier calls. Recording that count makes
    // bytesReceived count only what arrives from now on.
    if (std::optional<KeptChannel> kept = ChannelPool::shared().take(key)) {
        m_channel = std::move(kept->channel);
        m_prepared = std::move(kept->prepared);
        m_channelBytesAtOpen = m_channel->bytesReceived();
        m_channel->setReadTimeout(m_readTimeoutMs);
        m_keptKey = key;
        return;
    }
    auto channel = openServerChannel(param(QStringLiteral("HostName")), quint16(port), m_connectTimeoutMs);
    channel->setReadTimeout(m_readTimeoutMs);

    QByteArray hello;
    ByteWriter w(hello);
    w.u32(protocolVersion);
    w.text(m_name);
    // The secret goes only when one is set, so the greeting holds either one text or two after the
    // version.
    if (!m_sessionSecret.isEmpty())
        w.text(m_sessionSecret);
    channel->sendFrame(FrameType::Hello, hello);
    const Frame reply = channel->readFrame();
    if (reply.type == FrameType::Error)
        WireCodec::raiseError(reply.payload);
    if (reply.type != FrameType::Welcome)
        throw DSException(QStringLiteral("Protocol error: no welcome from the server"), QStringLiteral("EProtocolError"));
    ByteReader r(reply.payload);
    // The Welcome payload must begin with the same protocol version this client sent.
    if (r.u32() != protocolVersion)
        throw DSException(QStringLiteral("Protocol error: server speaks another protocol version"),
                          QStringLiteral("EProtocolError"));
    // The new channel is adopted only after the welcome checks pass. A throw above destroys the
    // local channel and leaves m_channel empty.
    m_channel = std::move(channel);
    m_prepared.clear();
    m_channelBytesAtOpen = 0;
    m_keptKey = key;
}

QString DSConnection::keptChannelKey() const
{
    const QString host = param(QStringLiteral("HostName")).trimmed();
    // Host and port are trimmed and joined by newlines with the host's channel settings and the
    // session secret. A pooled channel is therefore reused only for the same server, the same
    // settings and the same session.
    return QStringList{host, param(QStringLiteral("Port")).trimmed(), serverChannelSettings(host), m_sessionSecret}
        .join(QLatin1Char('\n'));
}

void DSConnection::close()
{
    if (m_pending) {
        // Frames of an answer nobody read are still on their way.
        m_pending->detach();
        m_pending = nullptr;
        if (m_channel)
            m_channel->markOutOfStep();
    }
    if (m_channel) {
        // Only the bytes that arrived since open are added, so the bytes of a kept channel's
        // earlier calls are not counted twice.
        m_bytesOfClosedChannels += m_channel->bytesReceived() - m_channelBytesAtOpen;
        ChannelPool::shared().keep(m_keptKey, {std::move(m_channel), std::move(m_prepared)});
    }
    // Leaves both members empty, whether or not a channel was handed over above.
    m_channel.reset();
    m_prepared.clear();
}

void DSConnection::discard()
{
    // The channel is marked before close hands it to the pool.
    if (m_channel)
        m_channel->markOutOfStep();
    close();
}

const PreparedCommand *DSConnection::preparedCommand(const QString &text) const
{
    const auto it = m_prepared.constFind(text);
    return it == m_prepared.constEnd() ? nullptr : &*it;
}

void DSConnection::rememberPrepared(const QString &text, PreparedCommand command)
{
    m_prepared.insert(text, std::move(command));
}

quint64 DSConnection::bytesReceived() const
{
    return m_bytesOfClosedChannels + (m_channel ? m_channel->bytesReceived() - m_channelBytesAtOpen : 0);
}

bool DSConnection::isOpen() const
{
    return m_channel && m_channel->isOpen();
}

std::unique_ptr<DSConnection> DSConnection::clone() const
{
    auto copy = std::make_unique<DSConnection>();
    copy->m_name = m_name + QStringLiteral("Clone1");
    copy->m_params = m_params;
    copy->m_sessionSecret = m_sessionSecret;
    copy->m_connectTimeoutMs = m_connectTimeoutMs;
    copy->m_readTimeoutMs = m_readTimeoutMs;
    // The copy opens on its own, so it may take a different pooled channel under the same key.
    if (isOpen())
        copy->open();
    return copy;
}

SocketChannel &DSConnection::channel()
{
    if (!isOpen())
        throw DSException(QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."),
                          QStringLiteral("DBXError"));
    return *m_channel;
}

SocketChannel &DSConnection::channelForRequest()
{
    SocketChannel &c = channel();
    // The open check comes first, so on a closed connection the DSException is raised without
    // touching a pending reader.
    skipPending();
    return c;
}

void DSConnection::setPending(TrailerReader *reader)
{
    // The previous reader's frames are skipped before the new reader becomes the pending one.
    skipPending();
    m_pending = reader;
}

void DSConnection::clearPending(const TrailerReader *reader)
{
    // Only the registered reader clears the slot, so an older reader going away leaves a newer
    // pending reader in place.
    if (m_pending == reader)
        m_pending = nullptr;
}

void DSConnection::skipPending()
{
    if (!m_pending)
        return;
    // m_pending is cleared first, so the discard in the catch, which runs close, neither detaches
    // nor marks this reader a second time.
    TrailerReader *reader = std::exchange(m_pending, nullptr);
    try {
        reader->skipRest();
    } catch (...) {
        // A connection whose trailing frames cannot be read is no use for another request.
        reader->detach();
        discard();
        throw;
    }
    reader->detach();
}

TrailerReader::TrailerReader(DSConnection &connection) : m_connection(&connection)
{
    connection.setPending(this);
}

TrailerReader::~TrailerReader()
{
    if (m_connection) {
        // Dropped before its end: the rest of the answer is still on the wire.
        if (!m_finished && m_connection->isOpen())
            m_connection->channel().markOutOfStep();
        m_connection->clearPending(this);
    }
}

SocketChannel &TrailerReader::channel() const
{
    // After finish or abandonConnection m_connection is null, so a late read raises this instead
    // of reaching a reused connection.
    if (!m_connection)
        throw DSException(QStringLiteral("The result is no longer available: its connection was used or closed"));
    return m_connection->channel();
}

void TrailerReader::finish()
{
    m_finished = true;
    if (m_connection) {
        m_connection->clearPending(this);
        m_connection = nullptr;
    }
}

void TrailerReader::abandonConnection()
{
    // The pointer is copied before finish nulls it; the connection is then discarded, not pooled.
    DSConnection *connection = m_connection;
    finish();
    if (connection)
        connection->discard();
}
