#include "RawSession.h"

#include "ByteIo.h"
#include "DSException.h"
#include "ServerChannel.h"

QByteArray RawSession::helloPayload(const QString &session)
{
    QByteArray hello;
    ByteWriter w(hello);
    w.u32(protocolVersion);
    w.text(QStringLiteral("raw"));
    // With an empty session, no session text is written, so the hello ends after the "raw" text.
    if (!session.isEmpty())
        w.text(session);
    return hello;
}

RawSession::RawSession(quint16 port, const QString &session)
    : m_channel(openServerChannel(QStringLiteral("127.0.0.1"), port, 3000))
{
    m_channel->sendFrame(FrameType::Hello, helloPayload(session));
    // Any frame other than Welcome aborts construction, so a RawSession that exists has always
    // been greeted.
    if (m_channel->readFrame().type != FrameType::Welcome)
        throw DSException(QStringLiteral("no welcome"));
}

quint32 RawSession::prepare(const QString &method)
{
    QByteArray payload;
    ByteWriter(payload).text(QStringLiteral("TServerMethods1.") + method);
    m_channel->sendFrame(FrameType::Prepare, payload);
    const Frame answer = m_channel->readFrame();
    // A non-Prepared answer is passed to raiseError, which the code expects to throw; the handle
    // is read only from a Prepared payload.
    if (answer.type != FrameType::Prepared)
        WireCodec::raiseError(answer.payload);
    ByteReader r(answer.payload);
    return r.u32();
}

QByteArray RawSession::executePayload(quint32 handle, const QList<Value> &inputs)
{
    QByteArray payload;
    ByteWriter w(payload);
    w.u32(handle);
    w.u16(quint16(inputs.size()));
    for (const Value &v : inputs)
        WireCodec::writeValue(w, v);
    return payload;
}

QString RawSession::execute(quint32 handle, const QList<Value> &inputs)
{
    m_channel->sendFrame(FrameType::Execute, executePayload(handle, inputs));
    const Frame answer = m_channel->readFrame();
    // Any non-Error frame counts as success, and its payload is discarded.
    if (answer.type != FrameType::Error)
        return {};
    try {
        WireCodec::raiseError(answer.payload);
    } catch (const DSException &e) {
        return e.message();
    }
    // Reached only if raiseError returns without throwing.
    return {};
}

void RawSession::sendAndLeave(quint16 port, const QString &session, const QString &method, const QList<Value> &inputs,
                              double share)
{
    const auto frame = [](FrameType type, const QByteArray &payload) {
        return encodeFrameHeader(type, quint32(payload.size())) + payload;
    };
    const QByteArray hello = helloPayload(session);
    QByteArray prepare;
    ByteWriter(prepare).text(QStringLiteral("TServerMethods1.") + method);
    const QByteArray execute = frame(FrameType::Execute, executePayload(1, inputs));
    // Handle 1 is assumed for the execute because the Prepared answer is never read. With share
    // 0.5 and a 40-byte execute frame, 20 bytes are sent; the size is truncated toward zero.
    const QByteArray bytes = frame(FrameType::Hello, hello) + frame(FrameType::Prepare, prepare)
        + execute.left(qsizetype(execute.size() * share));

    auto channel = openServerChannel(QStringLiteral("127.0.0.1"), port, 3000);
    channel->sendBytes(bytes);
    channel->close();
}
