/*
 * Runs one server method in two round trips over the connection's channel. prepare sends the
 * method text and stores the handle and parameter list the server returns; it also caches them on
 * the connection by text, so a later command with the same text skips that round trip. execute
 * sends the handle and one value for each non-Return parameter, then readReply fills the outputs
 * and creates the reader for a trailing result set or stream. Both replies go through readAnswer,
 * which raises server errors directly and marks the channel out of step on any other failure.
 * setParameter and output can be used only after prepare, since positions are checked against the
 * parameter list.
 */
#include "ServerMethodCommand.h"

#include "ByteIo.h"
#include "DSConnection.h"
#include "DSException.h"
#include "RemoteStream.h"
#include "ResultSetReader.h"
#include "SocketChannel.h"
#include "WireCodec.h"

namespace {
// Reads the answer to a request and decodes it with `decode`. A server error arrives whole and
// leaves the channel ready for the next request; an answer that cannot be decoded may be
// followed by frames nobody will read, so its channel carries no further call.
template<class Decode>
void readAnswer(SocketChannel &channel, FrameType wanted, Decode &&decode)
{
    const Frame frame = channel.readFrame();
    // An Error frame has been read in full, so it is raised outside the try and the channel stays
    // usable.
    if (frame.type == FrameType::Error)
        WireCodec::raiseError(frame.payload);
    try {
        if (frame.type != wanted)
            throw DSException(QStringLiteral("Protocol error: unexpected message type %1").arg(int(frame.type)),
                              QStringLiteral("EProtocolError"));
        decode(frame);
    } catch (...) {
        // A wrong frame type or a decode failure leaves the stream position unknown, so the
        // channel refuses further calls.
        channel.markOutOfStep();
        throw;
    }
}
} // namespace

ServerMethodCommand::ServerMethodCommand(DSConnection &connection, const QString &text)
    : m_connection(connection), m_text(text)
{
}

ServerMethodCommand::~ServerMethodCommand() = default;

void ServerMethodCommand::prepare()
{
    SocketChannel &channel = m_connection.channelForRequest();
    // The cache is keyed on the exact method text; a hit copies the handle and parameters without
    // any frame being sent.
    if (const PreparedCommand *known = m_connection.preparedCommand(m_text)) {
        m_handle = known->handle;
        m_params = known->params;
    } else {
        QByteArray payload;
        ByteWriter(payload).text(m_text);
        channel.sendFrame(FrameType::Prepare, payload);
        readAnswer(channel, FrameType::Prepared, [this](const Frame &reply) {
            ByteReader r(reply.payload);
            m_handle = r.u32();
            m_params = WireCodec::readParams(r);
            // The Prepared payload must end exactly after the parameter list.
            r.expectEnd();
        });
        // Reached only when readAnswer returned, so a failed prepare is never cached.
        m_connection.rememberPrepared(m_text, {m_handle, m_params});
    }
    // Inputs and outputs are sized to match the parameters and hold default Values; a parameter
    // that was never set is sent as a default Value.
    m_inputs = QList<Value>(m_params.size());
    m_outputs = QList<Value>(m_params.size());
    // Set last, so if anything above throws, the command stays unprepared and the next execute
    // prepares it again.
    m_prepared = true;
}

void ServerMethodCommand::checkPosition(int position) const
{
    // With three parameters only positions 0, 1 and 2 are accepted; output() uses the same check.
    if (position < 0 || position >= m_params.size())
        throw DSException(QStringLiteral("Parameter index %1 out of range for %2").arg(position).arg(m_text));
}

void ServerMethodCommand::setParameter(int position, const Value &value)
{
    checkPosition(position);
    m_inputs[position] = value;
}

const Value &ServerMethodCommand::output(int position) const
{
    checkPosition(position);
    return m_outputs.at(position);
}

void ServerMethodCommand::execute()
{
    if (!m_prepared)
        prepare();
    // The previous execution's result goes first, after its unread frames were skipped (as the
    // connection's pending reader): dropped unread, it would leave them ahead of the reply.
    SocketChannel &channel = m_connection.channelForRequest();
    m_resultSet.reset();
    m_stream.reset();

    QByteArray payload;
    ByteWriter w(payload);
    w.u32(m_handle);
    // Return parameters are not sent. For the directions In, Out and Return, sent is 2: the In
    // value goes first, then an empty Value for the Out parameter.
    qsizetype sent = 0;
    for (const ParamSpec &p : std::as_const(m_params))
        sent += p.direction != ParamDirection::Return;
    // The count goes on the wire as 16 bits.
    w.u16(quint16(sent));
    for (int i = 0; i < m_params.size(); ++i) {
        if (m_params.at(i).direction == ParamDirection::Return)
            continue;
        // Only a parameter whose direction is In carries the value given to setParameter; every
        // other direction that is sent carries Value().
        WireCodec::writeValue(w, m_params.at(i).direction == ParamDirection::In ? m_inputs.at(i) : Value());
    }
    channel.sendFrame(FrameType::Execute, payload);

    readAnswer(channel, FrameType::Reply, [this](const Frame &reply) { readReply(reply); });
}

void ServerMethodCommand::readReply(const Frame &reply)
{
    ByteReader r(reply.payload);
    const quint16 n = r.u16();
    // The reply holds one value for each parameter, Return parameters included, in parameter
    // order.
    if (n != m_params.size())
        throw DSException(QStringLiteral("Protocol error: %1 values answered for %2 parameters").arg(n).arg(m_params.size()),
                          QStringLiteral("EProtocolError"));
    for (int i = 0; i < n; ++i)
        m_outputs[i] = WireCodec::readValue(r);
    r.expectEnd();

    // At most one result set or stream may follow a reply, because its frames come next on the
    // same channel and only one reader can consume them.
    int trailing = 0;
    for (const Value &v : std::as_const(m_outputs))
        trailing += v.type() == ValueType::ResultSet || v.type() == ValueType::Stream;
    if (trailing > 1)
        throw DSException(QStringLiteral("Protocol error: more than one result set or stream in one answer"),
                          QStringLiteral("EProtocolError"));
    // The readers are built only after every check has passed; they read their frames later, so
    // the channel is not touched here.
    for (int i = 0; i < n; ++i) {
        const Value &v = m_outputs.at(i);
        if (v.type() == ValueType::ResultSet)
            m_resultSet = std::make_unique<ResultSetReader>(m_connection, v.columns(), v.announcedRows());
        else if (v.type() == ValueType::Stream)
            m_stream = std::make_unique<RemoteStream>(m_connection, v.toInt64());
    }
}
