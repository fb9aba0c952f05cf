#pragma once

#include "WireCodec.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <memory>

class TlsContext;
class TlsStream;

// A framed, buffered TCP channel over a blocking-style socket, in the clear or through TLS.
// Used by the client connection and by each server session; one thread at a time. Every wait
// has a time-out, and a peer that closes mid-message raises instead of hanging.
class SocketChannel
{
public:
    explicit SocketChannel(int fd);
    ~SocketChannel();
    SocketChannel(const SocketChannel &) = delete;
    SocketChannel &operator=(const SocketChannel &) = delete;

    static std::unique_ptr<SocketChannel> connectTo(const QString &host, quint16 port, int timeoutMs);

    // TLS from here on: the client, connected to `host`:`port`, checks that the server's
    // certificate carries `certificateName`; the server shows its own. Throws DSException (class
    // ETlsError) when the handshake fails or times out; the client's message says when the
    // server could not be trusted.
    void startClientTls(std::shared_ptr<TlsContext> context, const QString &host, quint16 port,
                        const QString &certificateName, int timeoutMs);
    void startServerTls(std::shared_ptr<TlsContext> context, int timeoutMs);
    bool isEncrypted() const { return m_tls != nullptr; }
    // Whether the TLS handshake resumed an earlier session (benchmarks, tests).
    bool resumedTls() const;

    void setReadTimeout(int ms) { m_readTimeoutMs = ms; }
    // The largest message readFrame accepts, checked against the size a message announces
    // and against what has arrived, before anything of that size is allocated.
    void setMessageLimit(quint32 bytes) { m_messageLimit = bytes; }
    quint32 messageLimit() const { return m_messageLimit; }
    // Sends one message; a payload larger than one frame goes as a run of continued frames.
    void sendFrame(FrameType type, QByteArrayView payload);
    // Bytes as they are, through TLS when it is on: for hand-made or cut frames (tests).
    void sendBytes(QByteArrayView bytes) { writeAll({bytes}); }
    // Reads one message, joining continued frames.
    Frame readFrame();
    // The same without copying the payload out of the read buffer; the view is valid until the
    // next read on this channel.
    FrameView readFrameView();
    // Waits up to timeoutMs for the first byte of a frame; false when none came (server idle wait).
    bool waitReadable(int timeoutMs);

    bool isOpen() const { return m_fd >= 0; }
    // After a failed read or write, or an answer only partly read, the next bytes on the wire
    // are not the start of a message: such a channel carries no further call.
    void markOutOfStep() { m_outOfStep = true; }
    bool canCarryAnotherCall() const;
    // Open, in step, and the server has sent nothing since (no data, no close): a kept channel
    // that may be handed to the next call.
    bool isQuiet() const;
    quint64 bytesReceived() const { return m_bytesReceived; }
    void close();

private:
    FrameView readWholeFrame();
    void fill(qsizetype need);
    FrameHeader readHeader();
    void readContinuation(Frame &frame, quint32 firstLength);
    // The parts back to back, as one write where the socket allows.
    void writeAll(std::initializer_list<QByteArrayView> parts);
    void runHandshake(int timeoutMs);
    // At least one byte, waiting up to the read time-out; raises on close or error.
    qsizetype receiveSome(char *to, qsizetype room);
    // Waits up to the read time-out whenever the socket is full; raises on error.
    void writeTls(QByteArrayView bytes);
    // At least one byte, waiting up to the read time-out; raises on error.
    qsizetype sendSomePlain(const struct iovec *pieces, int count);

    int m_fd = -1;
    std::unique_ptr<TlsStream> m_tls;
    int m_readTimeoutMs = 30000;
    quint32 m_messageLimit = WireLimits::maxMessagePayload;
    QByteArray m_buffer;
    QByteArray m_joined; // the last message that came in continued frames
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
    quint64 m_bytesReceived = 0;
    bool m_outOfStep = false;
};
