/*
 * Starts the order server on a demo store over plain TCP with a fault proxy in front, and lets a
 * test pick how the proxy treats the answer of each new connection. The proxy's callback reads
 * three atomic settings per connection: unreachable wins, then a one-shot cut offset, then a
 * lasting broken link.
 */
#include "KesintiliSunucu.h"

#include "ByteIo.h"
#include "ChannelPool.h"
#include "DSConnection.h"
#include "WireCodec.h"

KesintiliSunucu::KesintiliSunucu()
{
    qputenv("PARVELA_SERVER_PLAIN", "1");
    // With no kept channels each call opens a new connection, so the proxy's callback runs for it.
    ChannelPool::shared().setKeepTimeMs(0);
    m_fixture = std::make_unique<ServerFixture>(200, 6);
    OrderServer::Config config;
    config.databasePath = m_fixture->databasePath();
    config.port = 0;
    config.web = false;
    config.plain = true;
    m_sunucu = std::make_unique<OrderServer>(config);
    m_sunucu->start();
    m_vekil = std::make_unique<FaultProxy>(m_sunucu->port(), [this](int) {
        FaultProxy::Script s;
        // The exchange makes the cut one-shot, spent even when unreachable wins.
        const qint64 kesim = m_kesim.exchange(-1);
        if (m_erisilemez)
            s.answer = {FaultProxy::Action::Cut, 0, FaultProxy::Origin::ConnectionStart};
        else if (kesim >= 0)
            s.answer = {FaultProxy::Action::Cut, kesim};
        else if (m_kopuk)
            s.answer = {FaultProxy::Action::Cut, 0};
        return s;
    });
}

KesintiliSunucu::~KesintiliSunucu() = default;

StoreDb &KesintiliSunucu::db()
{
    return m_fixture->db();
}

quint16 KesintiliSunucu::dogrudanPort() const
{
    return m_sunucu->port();
}

qint64 KesintiliSunucu::hazirlikBaytlari(const QString &yontem) const
{
    // One Prepared frame: the handle, then the parameter list.
    QByteArray yanit;
    ByteWriter w(yanit);
    // Only the size counts here, so any four-byte handle will do.
    w.u32(1);
    WireCodec::writeParams(w, m_sunucu->registry().find(QStringLiteral("TServerMethods1.") + yontem)->params);
    return frameHeaderSize + yanit.size();
}

void KesintiliSunucu::yonlendir(DSConnection &c, quint16 port)
{
    c.setParam(QStringLiteral("HostName"), QStringLiteral("127.0.0.1"));
    c.setParam(QStringLiteral("Port"), QString::number(port));
    c.setTimeouts(2000, 5000);
}
