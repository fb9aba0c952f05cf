/*
 * Counts open connections per peer address and in total under one mutex. enter checks the total
 * cap before the per-address cap and, when both allow, returns a Slot whose destructor calls
 * leave, so a connection's place is given back when its slot goes.
 */
#include "ConnectionLimits.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

// The moved-from slot keeps a null pointer, so only the new one calls leave.
ConnectionLimits::Slot::Slot(Slot &&other) noexcept
    : m_limits(std::exchange(other.m_limits, nullptr)), m_address(std::move(other.m_address))
{
}

ConnectionLimits::Slot::~Slot()
{
    if (m_limits)
        m_limits->leave(m_address);
}

ConnectionLimits::Slot ConnectionLimits::enter(const QString &address, QString &refusal)
{
    std::lock_guard lock(m_mutex);
    if (m_count >= m_total) {
        refusal = QStringLiteral("Sunucu şu anda çok yoğun (en çok %1 bağlantı); lütfen biraz sonra tekrar deneyiniz.").arg(m_total);
        return {};
    }
    // A new address gets an entry starting at zero.
    int &mine = m_byAddress[address];
    if (mine >= m_perAddress) {
        refusal = QStringLiteral("Bu adresten açık bağlantı sayısı sınırda (en çok %1); lütfen biraz sonra tekrar deneyiniz.")
                      .arg(m_perAddress);
        return {};
    }
    ++mine;
    ++m_count;
    return Slot(this, address);
}

int ConnectionLimits::total() const
{
    std::lock_guard lock(m_mutex);
    return m_count;
}

void ConnectionLimits::leave(const QString &address)
{
    std::lock_guard lock(m_mutex);
    --m_count;
    // An entry is dropped once its count falls to zero.
    if (--m_byAddress[address] <= 0)
        m_byAddress.remove(address);
}

QString peerAddressOf(int fd)
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
        return {};
    char text[INET6_ADDRSTRLEN] = {};
    // Other families leave the buffer empty, so the result is an empty string.
    if (addr.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(&addr)->sin_addr, text, sizeof text);
    else if (addr.ss_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 *>(&addr)->sin6_addr, text, sizeof text);
    return QString::fromLatin1(text);
}
