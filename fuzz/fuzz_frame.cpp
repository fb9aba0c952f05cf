// The frame reader of the socket channel: the bytes a peer sends, read message by message as
// the client and each server session read them, with the client's or the server's size limit.
// Every message read goes back through the channel's own writer and must read back the same.
#include "FuzzCheck.h"

#include "remote/DSException.h"
#include "remote/SocketChannel.h"

#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace {

struct SocketPair
{
    int reading = -1;
    int writing = -1;

    SocketPair()
    {
        int fds[2];
        FUZZ_CHECK(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0);
        reading = fds[0];
        writing = fds[1];
        // Room for a whole input, so it is written before anything is read.
        const int room = 4 * 1024 * 1024;
        ::setsockopt(writing, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
        ::setsockopt(reading, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    }
    ~SocketPair() { closeWriting(); }

    void write(const char *data, size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::send(writing, data, size, MSG_NOSIGNAL);
            FUZZ_CHECK(n > 0);
            data += n;
            size -= size_t(n);
        }
    }
    void closeWriting()
    {
        if (writing >= 0)
            ::close(writing);
        writing = -1;
    }
};

// The channel's own writer and reader agree on the message. One pair of channels serves every
// input (each message is read back whole, so they stay in step), which keeps the run fast.
void checkReadsBack(const Frame &frame)
{
    static SocketPair pair;
    static SocketChannel out(std::exchange(pair.writing, -1));
    static SocketChannel in(pair.reading);
    in.setReadTimeout(1000);
    try {
        out.sendFrame(frame.type, frame.payload);
        const Frame again = in.readFrame();
        FUZZ_CHECK(again.type == frame.type);
        FUZZ_CHECK(again.payload == frame.payload);
    } catch (const DSException &e) {
        std::fprintf(stderr, "a message read could not be sent and read again: %s\n", e.what());
        FUZZ_CHECK(false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks whose limit applies: a server session's or the client's.
    const quint32 limit = (data[0] & 1) ? WireLimits::maxRequestPayload : WireLimits::maxMessagePayload;
    SocketPair pair;
    pair.write(reinterpret_cast<const char *>(data + 1), size - 1);
    pair.closeWriting(); // the peer is gone after its bytes: a short message raises, never waits
    SocketChannel channel(pair.reading);
    channel.setReadTimeout(1000);
    channel.setMessageLimit(limit);
    try {
        for (;;) {
            const Frame frame = channel.readFrame();
            FUZZ_CHECK(isKnownFrameType(quint8(frame.type)));
            FUZZ_CHECK(quint64(frame.payload.size()) <= limit);
            FUZZ_CHECK(frame.payload.size() <= qsizetype(WireLimits::maxFramePayload) || canSpanFrames(frame.type));
            checkReadsBack(frame);
        }
    } catch (const DSException &) {
        // The reader's own refusal, or the end of the peer's bytes.
    }
    return 0;
}
