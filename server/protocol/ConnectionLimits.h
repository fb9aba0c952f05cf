#pragma once

#include <QHash>
#include <QString>

#include <mutex>

// Caps the connections served at once, per peer address and in total. A connection holds a
// slot from its admission until its Slot is destroyed.
class ConnectionLimits
{
public:
    ConnectionLimits(int perAddress, int total) : m_perAddress(perAddress), m_total(total) {}

    class Slot
    {
    public:
        Slot() = default;
        Slot(Slot &&other) noexcept;
        Slot &operator=(Slot &&other) = delete;
        Slot(const Slot &) = delete;
        ~Slot();
        explicit operator bool() const { return m_limits != nullptr; }
        const QString &address() const { return m_address; }

    private:
        friend class ConnectionLimits;
        Slot(ConnectionLimits *limits, QString address) : m_limits(limits), m_address(std::move(address)) {}
        ConnectionLimits *m_limits = nullptr;
        QString m_address;
    };

    // An empty slot (false) when the address or the server is at its cap; `refusal` then says why.
    Slot enter(const QString &address, QString &refusal);
    int total() const;

private:
    void leave(const QString &address);

    const int m_perAddress;
    const int m_total;
    mutable std::mutex m_mutex;
    QHash<QString, int> m_byAddress;
    int m_count = 0;
};

// The IP address of a connected socket's peer, as text; empty when unknown.
QString peerAddressOf(int fd);
