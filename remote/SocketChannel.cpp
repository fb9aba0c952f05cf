/*
 * Turns a non-blocking TCP socket, optionally wrapped in TLS, into a channel that carries framed
 * messages. Writes go through writeAll, which groups the pieces of a frame into TLS records or
 * sends them in one sendmsg call. Reads fill m_buffer, whose unread bytes lie between m_begin and
 * m_end. Headers and payloads are sliced from that range, and a message spread over several frames
 * is joined into m_joined. A view returned by readFrameView stays valid only until the next read.
 * Any failed read or write sets m_outOfStep, after which canCarryAnotherCall refuses the channel.
 * Each wait on the socket uses m_readTimeoutMs, except the handshake, which has one overall
 * budget.
 */
#include "SocketChannel.h"

#include "ByteIo.h"
#include "DSException.h"
#include "TlsErrors.h"
#include "TlsStream.h"

#include <QElapsedTimer>
#include <QVarLengthArray>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {
// The buffer grows to at least this size, so one recv can bring in many small frames.
constexpr qsizetype readChunk = 256 * 1024;

[[noreturn]] void socketError(const QString &what)
{
    throw DSException(what, QStringLiteral("EIdSocketError"));
}

QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Returns false on timeout and true when the socket is ready; after EINTR the wait starts again
// with the full timeout.
bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            socketError(QStringLiteral("Socket error: %1").arg(lastError()));
        return r > 0;
    }
}

int connectOne(const addrinfo *ai, int timeoutMs)
{
    // Non-blocking from the start, so connect returns EINPROGRESS and timeoutMs bounds the wait;
    // SOCK_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
    if (fd < 0)
        return -1;
    int rc = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
    if (rc < 0 && errno == EINPROGRESS) {
        // SO_ERROR reports how the asynchronous connect ended; 0 means connected.
        if (waitFor(fd, POLLOUT, timeoutMs)) {
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
            rc = err == 0 ? 0 : -1;
            // errno carries the failure reason back to connectTo, which reads it after the loop.
            errno = err;
        } else {
            errno = ETIMEDOUT;
        }
    }
    if (rc < 0) {
        // close may overwrite errno, so it is saved and put back.
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}
} // namespace

SocketChannel::SocketChannel(int fd) : m_fd(fd)
{
    if (m_fd >= 0) {
        // O_NONBLOCK is set here as well, for descriptors that were not created by connectOne;
        // TCP_NODELAY stops small frames from waiting on Nagle's algorithm.
        const int flags = ::fcntl(m_fd, F_GETFL, 0);
        ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
        const int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
}

SocketChannel::~SocketChannel()
{
    close();
}

std::unique_ptr<SocketChannel> SocketChannel::connectTo(const QString &host, quint16 port, int timeoutMs)
{
    if (host.trimmed().isEmpty())
        socketError(QStringLiteral("Socket Error # 11001\r\nHost not found."));
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    const QByteArray portText = QByteArray::number(port);
    // AF_UNSPEC returns both IPv4 and IPv6 addresses; they are tried in order until one connects,
    // and each try gets the full timeoutMs.
    if (::getaddrinfo(host.toUtf8().constData(), portText.constData(), &hints, &list) != 0 || !list)
        socketError(QStringLiteral("Socket Error # 11001\r\nHost not found."));
    int fd = -1;
    for (const addrinfo *ai = list; ai && fd < 0; ai = ai->ai_next)
        fd = connectOne(ai, timeoutMs);
    // Saved before freeaddrinfo, so the error reported is the one from the last address tried.
    const int saved = errno;
    ::freeaddrinfo(list);
    if (fd < 0)
        socketError(QStringLiteral("Socket Error # %1\r\n%2").arg(saved).arg(QString::fromLocal8Bit(std::strerror(saved))));
    return std::make_unique<SocketChannel>(fd);
}

void SocketChannel::close()
{
    // close_notify is sent only while the socket is still open; runHandshake resets m_tls first,
    // so a failed session is closed without it.
    if (m_tls && m_fd >= 0)
        m_tls->closeNotify();
    m_tls.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    // Unread buffered bytes are discarded together with the socket.
    m_begin = m_end = 0;
}

void SocketChannel::writeAll(std::initializer_list<QByteArrayView> parts)
{
    if (m_fd < 0)
        socketError(QStringLiteral("Connection closed"));
    try {
        if (m_tls) {
            // Each write through TLS seals a record of its own, so the start of the parts is
            // joined up to one record's room: a frame's header shares its first record.
            constexpr qsizetype recordRoom = 16 * 1024;
            // Example: for parts of 10 and 20000 bytes, lead takes 10 + 16374 = 16384 bytes; the
            // loop then skips the first part entirely and sends the remaining 3626 bytes of the
            // second.
            QByteArray lead;
            for (QByteArrayView part : parts)
                lead.append(part.first(std::min(part.size(), recordRoom - lead.size())));
            writeTls(lead);
            qsizetype skip = lead.size();
            for (QByteArrayView part : parts) {
                const qsizetype skipped = std::min(skip, part.size());
                skip -= skipped;
                // An empty slice does nothing, because writeTls loops only while bytes remain.
                writeTls(part.sliced(skipped));
            }
            return;
        }
        // In the clear the parts leave in one system call: a frame's header never goes as a
        // segment of its own, which would wake the peer for eight bytes.
        QVarLengthArray<iovec, 4> pieces;
        for (QByteArrayView part : parts) {
            if (!part.isEmpty())
                pieces.append({const_cast<char *>(part.data()), size_t(part.size())});
        }
        int count = int(pieces.size());
        // sendmsg may send only some of the bytes: whole pieces it finished are dropped and the
        // partial piece is advanced. Example: pieces of 8 and 100 bytes with 50 sent leave the
        // second piece starting 42 bytes in, with 58 bytes left.
        for (iovec *next = pieces.data(); count > 0;) {
            size_t sent = size_t(sendSomePlain(next, count));
            for (; count > 0 && sent >= next->iov_len; ++next, --count)
                sent -= next->iov_len;
            if (count > 0) {
                next->iov_base = static_cast<char *>(next->iov_base) + sent;
                next->iov_len -= sent;
            }
        }
    } catch (...) {
        // A frame may have been sent in part, so the peer's view of the stream can no longer be
        // trusted.
        m_outOfStep = true;
        throw;
    }
}

void SocketChannel::writeTls(QByteArrayView bytes)
{
    for (qsizetype at = 0; at < bytes.size();) {
        TlsIo state = TlsIo::Done;
        // A TLS write can need to read first; WantRead therefore waits for POLLIN instead of
        // POLLOUT.
        const qsizetype n = m_tls->write(bytes.data() + at, bytes.size() - at, state);
        if (n > 0) {
            at += n;
            continue;
        }
        if (state == TlsIo::Closed || state == TlsIo::Failed)
            socketError(QStringLiteral("Connection lost while sending: %1").arg(m_tls->failure()));
        if (!waitFor(m_fd, state == TlsIo::WantRead ? POLLIN : POLLOUT, m_readTimeoutMs))
            socketError(QStringLiteral("Write timed out"));
    }
}

qsizetype SocketChannel::sendSomePlain(const iovec *pieces, int count)
{
    msghdr message{};
    message.msg_iov = const_cast<iovec *>(pieces);
    message.msg_iovlen = size_t(count);
    for (;;) {
        // MSG_NOSIGNAL makes a closed peer produce an EPIPE error instead of raising SIGPIPE.
        const ssize_t n = ::sendmsg(m_fd, &message, MSG_NOSIGNAL);
        if (n > 0)
            return n;
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            socketError(QStringLiteral("Connection lost while sending: %1").arg(lastError()));
        // Each wait gets m_readTimeoutMs on its own; there is no limit on the write as a whole.
        if (!waitFor(m_fd, POLLOUT, m_readTimeoutMs))
            socketError(QStringLiteral("Write timed out"));
    }
}

bool SocketChannel::canCarryAnotherCall() const
{
    // A new call may start only when the socket is open, the channel is in step, and neither this
    // buffer nor TLS holds unread bytes; leftover bytes would otherwise be read as part of the
    // next reply.
    return m_fd >= 0 && !m_outOfStep && m_end == m_begin && !(m_tls && m_tls->hasBuffered());
}

bool SocketChannel::isQuiet() const
{
    if (!canCarryAnotherCall())
        return false;
    // A zero-timeout poll: unasked-for data or a hang-up by the peer means the channel is not
    // quiet; a poll error also returns false.
    pollfd p{m_fd, POLLIN | POLLRDHUP, 0};
    int r;
    do {
        r = ::poll(&p, 1, 0);
    } while (r < 0 && errno == EINTR);
    return r == 0;
}

void SocketChannel::sendFrame(FrameType type, QByteArrayView payload)
{
    // Only types that can span frames may reach maxMessagePayload; every other type must fit in a
    // single frame.
    const quint32 limit = canSpanFrames(type) ? WireLimits::maxMessagePayload : WireLimits::maxFramePayload;
    if (quint64(payload.size()) > limit)
        throw DSException(QStringLiteral("Message of %1 bytes exceeds the limit of %2 bytes").arg(payload.size()).arg(limit));
    if (payload.size() <= qsizetype(WireLimits::maxFramePayload)) {
        const QByteArray header = encodeFrameHeader(type, quint32(payload.size()));
        writeAll({header, payload});
        return;
    }
    // A message larger than one frame: the first frame announces the whole size.
    QByteArray first;
    // The first frame begins with the message's total size in 4 bytes. Example: with
    // maxFramePayload M and a payload of M+10 bytes, the first frame holds the size and M-4
    // payload bytes, and a second frame of 14 bytes clears the continue flag.
    ByteWriter(first).u32(quint32(payload.size()));
    qsizetype part = WireLimits::maxFramePayload - first.size();
    first.prepend(encodeFrameHeader(type, WireLimits::maxFramePayload, frameContinues));
    writeAll({first, payload.first(part)});
    for (qsizetype at = part; at < payload.size(); at += part) {
        part = std::min<qsizetype>(WireLimits::maxFramePayload, payload.size() - at);
        const bool last = at + part == payload.size();
        const QByteArray header = encodeFrameHeader(type, quint32(part), last ? 0 : frameContinues);
        writeAll({header, payload.sliced(at, part)});
    }
}

void SocketChannel::fill(qsizetype need)
{
    if (m_fd < 0)
        socketError(QStringLiteral("Connection closed"));
    // Enough unread bytes are already buffered, so no system call is made.
    if (m_end - m_begin >= need)
        return;
    // Compact, then grow so that `need` bytes fit after the unread part.
    if (m_begin > 0) {
        std::memmove(m_buffer.data(), m_buffer.constData() + m_begin, size_t(m_end - m_begin));
        m_end -= m_begin;
        m_begin = 0;
    }
    // The buffer never shrinks, and it grows beyond readChunk only for a frame larger than that.
    const qsizetype wanted = std::max(need, readChunk);
    if (m_buffer.size() < wanted)
        m_buffer.resize(wanted);
    // Each receive may bring in more than need; the extra bytes stay buffered for the frames that
    // follow.
    while (m_end < need) {
        const qsizetype n = receiveSome(m_buffer.data() + m_end, m_buffer.size() - m_end);
        m_end += n;
        m_bytesReceived += quint64(n);
    }
}

qsizetype SocketChannel::receiveSome(char *to, qsizetype room)
{
    for (;;) {
        short readyFor = POLLIN;
        if (m_tls) {
            TlsIo state = TlsIo::Done;
            const qsizetype n = m_tls->read(to, room, state);
            if (n > 0)
                return n;
            if (state == TlsIo::Closed)
                socketError(QStringLiteral("Connection closed gracefully."));
            if (state == TlsIo::Failed)
                socketError(QStringLiteral("Connection lost: %1").arg(m_tls->failure()));
            // A TLS read can need to write first, so WantWrite waits for POLLOUT.
            readyFor = state == TlsIo::WantWrite ? POLLOUT : POLLIN;
        } else {
            const ssize_t n = ::recv(m_fd, to, size_t(room), 0);
            if (n > 0)
                return n;
            // recv returns 0 when the peer has shut down; in the middle of a read this is an
            // error.
            if (n == 0)
                socketError(QStringLiteral("Connection closed gracefully."));
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                socketError(QStringLiteral("Connection lost: %1").arg(lastError()));
        }
        // Each wait is bounded separately, so a slow but steady trickle of data never times out.
        if (!waitFor(m_fd, readyFor, m_readTimeoutMs))
            socketError(QStringLiteral("Read timed out."));
    }
}

void SocketChannel::startClientTls(std::shared_ptr<TlsContext> context, const QString &host, quint16 port,
                                   const QString &certificateName, int timeoutMs)
{
    m_tls = TlsStream::client(m_fd, std::move(context), host, port, certificateName);
    runHandshake(timeoutMs);
}

void SocketChannel::startServerTls(std::shared_ptr<TlsContext> context, int timeoutMs)
{
    m_tls = TlsStream::server(m_fd, std::move(context));
    runHandshake(timeoutMs);
}

bool SocketChannel::resumedTls() const
{
    return m_tls && m_tls->resumed();
}

void SocketChannel::runHandshake(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // The handshake is driven until Done. Its reasons are read before m_tls.reset(), because
        // the reset destroys the stream that holds them.
        const TlsIo state = m_tls->handshake();
        if (state == TlsIo::Done)
            return;
        if (state == TlsIo::Closed || state == TlsIo::Failed) {
            const QString why = m_tls->handshakeFailure();
            const bool refused = m_tls->identityRefused();
            m_tls.reset();
            close();
            // A refused server identity is raised as its own exception type, apart from other TLS
            // failures.
            if (refused)
                throw tls::SunucuKimlikHatasi(why);
            throw DSException(why, tls::errorClass());
        }
        // What remains of the overall budget: with 5000 ms and 4200 elapsed, the next wait gets
        // 800 ms; once the budget is spent, poll returns at once and the handshake times out.
        const int left = int(std::max<qint64>(0, timeoutMs - clock.elapsed()));
        if (!waitFor(m_fd, state == TlsIo::WantWrite ? POLLOUT : POLLIN, left)) {
            m_tls.reset();
            close();
            throw DSException(QStringLiteral("Sunucuyla güvenli bağlantı kurulamadı (zaman aşımı)."), tls::errorClass());
        }
    }
}

bool SocketChannel::waitReadable(int timeoutMs)
{
    // Bytes already buffered here or inside TLS count as readable without any poll.
    if (m_end > m_begin || (m_tls && m_tls->hasBuffered()))
        return true;
    return m_fd >= 0 && waitFor(m_fd, POLLIN, timeoutMs);
}

FrameHeader SocketChannel::readHeader()
{
    fill(frameHeaderSize);
    // The header is parsed in place, then m_begin moves past it.
    const FrameHeader header = readFrameHeader(m_buffer.constData() + m_begin);
    m_begin += frameHeaderSize;
    return header;
}

Frame SocketChannel::readFrame()
{
    const FrameView view = readFrameView();
    // A multi-frame payload is moved out of m_joined instead of copied; std::exchange leaves
    // m_joined empty.
    if (!m_joined.isNull() && view.payload.data() == m_joined.constData())
        return {view.type, std::exchange(m_joined, {})};
    return {view.type, view.payload.toByteArray()};
}

FrameView SocketChannel::readFrameView()
{
    // Releases the previous joined message, so any view into it becomes invalid.
    m_joined = {};
    try {
        return readWholeFrame();
    } catch (...) {
        // A read that fails partway through a frame leaves the stream position unknown.
        m_outOfStep = true;
        throw;
    }
}

FrameView SocketChannel::readWholeFrame()
{
    const FrameHeader header = readHeader();
    if (header.flags & frameContinues) {
        Frame frame;
        frame.type = header.type;
        readContinuation(frame, header.length);
        m_joined = std::move(frame.payload);
        // An empty payload is given a non-null buffer, so the view points into m_joined and
        // readFrame's pointer check recognises it.
        if (m_joined.isNull())
            m_joined = QByteArray("");
        return {header.type, QByteArrayView(m_joined.constData(), m_joined.size())};
    }
    // A single frame is checked against m_messageLimit before any buffer space is set aside for
    // it.
    if (header.length > m_messageLimit)
        throw DSException(QStringLiteral("Protocol error: message of %1 bytes exceeds the limit of %2 bytes")
                              .arg(header.length)
                              .arg(m_messageLimit),
                          QStringLiteral("EProtocolError"));
    // The length is within the hard limit here, so growing the buffer for it is bounded.
    fill(header.length);
    // The view points into m_buffer and stays valid only until the next fill, which may move or
    // reallocate the buffer.
    const QByteArrayView payload(m_buffer.constData() + m_begin, header.length);
    m_begin += header.length;
    return {header.type, payload};
}

void SocketChannel::readContinuation(Frame &frame, quint32 firstLength)
{
    const auto broken = [](const QString &what) {
        throw DSException(QStringLiteral("Protocol error: %1").arg(what), QStringLiteral("EProtocolError"));
    };
    // The first frame must hold at least the 4-byte total size.
    if (firstLength < sizeof(quint32))
        broken(QStringLiteral("continued message without its size"));
    fill(sizeof(quint32));
    const quint32 total = qFromLittleEndian<quint32>(m_buffer.constData() + m_begin);
    m_begin += sizeof(quint32);
    if (total > m_messageLimit)
        broken(QStringLiteral("message of %1 bytes exceeds the limit of %2 bytes").arg(total).arg(m_messageLimit));
    // Room grows with what arrives: a header alone must not make the reader set aside the
    // largest message it would accept.
    frame.payload.reserve(std::min<quint32>(total, firstLength));
    quint32 length = firstLength - quint32(sizeof(quint32));
    for (bool more = true;;) {
        // Checked before the frame is read: a message never grows past what it announced.
        if (length > total - quint32(frame.payload.size()))
            broken(QStringLiteral("message longer than the %1 bytes it announced").arg(total));
        fill(length);
        frame.payload.append(m_buffer.constData() + m_begin, length);
        m_begin += length;
        if (!more)
            break;
        // Every continuation frame must have the same type and be non-empty; the first frame
        // without the continue flag is the last one.
        const FrameHeader next = readHeader();
        if (next.type != frame.type)
            broken(QStringLiteral("continued message interrupted by another message"));
        if (next.length == 0)
            broken(QStringLiteral("empty continuation frame"));
        length = next.length;
        more = next.flags & frameContinues;
    }
    // A message that ends before reaching the size it announced is rejected.
    if (quint32(frame.payload.size()) != total)
        broken(QStringLiteral("message of %1 bytes ended after %2 bytes").arg(total).arg(frame.payload.size()));
}
