#pragma once

#include "WireTypes.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class SocketChannel;

// What the server answered when a command was prepared on a connection: its handle there and
// its parameter list. A kept connection carries these, so a call on it prepares nothing again.
struct PreparedCommand
{
    quint32 handle = 0;
    QList<ParamSpec> params;
};

// An open connection to the order server that has answered everything it was asked.
struct KeptChannel
{
    std::unique_ptr<SocketChannel> channel;
    QHash<QString, PreparedCommand> prepared;
};

// Connections kept open for a short while after a call, so that the next call to the same server
// with the same session skips the TCP and TLS handshakes and the greeting. Shared by every
// thread. A connection is handed out only if it is quiet: nothing unread, not closed by the
// server, younger than the keep time (well under the server's idle time-out).
class ChannelPool
{
public:
    static ChannelPool &shared();

    std::optional<KeptChannel> take(const QString &key);
    // Keeps `kept` under `key` if it may carry another call; otherwise closes it.
    void keep(const QString &key, KeptChannel kept);
    void clear();

    // 0 keeps nothing: every call opens its own connection.
    void setKeepTimeMs(int ms);
    int keepTimeMs() const;
    int keptCount() const;

    static constexpr int defaultKeepTimeMs = 10000;
    static constexpr int maxPerKey = 4;
    static constexpr int maxKept = 16;

private:
    ChannelPool();
    ~ChannelPool();

    struct Entry
    {
        QString key;
        KeptChannel kept;
        qint64 keptAtMs = 0;
    };
    // Drops entries past the keep time; what is dropped is closed by the caller, outside the lock.
    void expire(qint64 nowMs, std::vector<Entry> &dropped);

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries; // oldest first
    int m_keepTimeMs = defaultKeepTimeMs;
};
