/*
 * Implements the scripted loopback peer. The constructor binds an IPv4 loopback socket on a port
 * the kernel chooses, then starts a thread that accepts one connection. That thread reads the
 * client's greeting frame, sends a welcome frame carrying protocolVersion, and hands the socket to
 * the test's script. Each frame has an 8-byte header, with the payload length stored little-endian
 * at offset 4.
 */
#include "ScriptedPeer.h"

#include "WireCodec.h"

#include <QtEndian>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// recv may return fewer bytes than asked, so this loops until n bytes arrive. It gives false on
// end of stream (0) or on an error.
bool readExactly(int fd, char *p, size_t n)
{
    while (n > 0) {
        const ssize_t r = ::recv(fd, p, n, 0);
        if (r <= 0)
            return false;
        p += r;
        n -= size_t(r);
    }
    return true;
}
} // namespace

ScriptedPeer::ScriptedPeer(std::function<void(int fd)> script)
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // The port is left at 0, so the kernel picks a free one, which getsockname reads back below.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    ::listen(m_listenFd, 1);
    socklen_t len = sizeof addr;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this, script] {
        const int fd = ::accept(m_listenFd, nullptr, nullptr);
        if (fd < 0)
            return;
        readFrame(fd); // greeting
        QByteArray welcome(4, 0);
        qToLittleEndian(protocolVersion, welcome.data());
        writeFrame(fd, 0x02, welcome);
        script(fd);
        ::close(fd);
    });
}

ScriptedPeer::~ScriptedPeer()
{
    ::shutdown(m_listenFd, SHUT_RDWR);
    m_thread.join();
    ::close(m_listenFd);
}

void ScriptedPeer::write(int fd, const QByteArray &bytes)
{
    ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
}

QByteArray ScriptedPeer::frame(quint8 type, const QByteArray &payload, quint8 flags)
{
    QByteArray bytes("PV");
    bytes.append(char(type)).append(char(flags));
    // Pads the header to 8 bytes before the length is written. Type 0x02 with a 4-byte payload
    // gives "PV", 0x02, 0x00, then 04 00 00 00, then the payload.
    bytes.resize(8);
    qToLittleEndian(quint32(payload.size()), bytes.data() + 4);
    return bytes + payload;
}

void ScriptedPeer::writeFrame(int fd, quint8 type, const QByteArray &payload)
{
    write(fd, frame(type, payload));
}

QByteArray ScriptedPeer::readFrame(int fd)
{
    char header[8];
    if (!readExactly(fd, header, 8))
        return {};
    // The length comes from the header. A zero-length payload and end of stream both give an empty
    // array.
    const quint32 n = qFromLittleEndian<quint32>(header + 4);
    QByteArray payload(n, Qt::Uninitialized);
    if (!readExactly(fd, payload.data(), n))
        return {};
    return payload;
}
