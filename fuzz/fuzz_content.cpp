// Bodies of HTTP answers by their Content-Encoding (update files, documents, the address
// file): any bytes under any encoding decode to nothing or to at most the limit, never crash;
// the input compressed with zlib as "deflate" and as "gzip" decodes to itself.
#include "FuzzCheck.h"

#include "platform/ContentDecoding.h"

#include <zlib.h>

namespace {

constexpr qsizetype limit = 1024 * 1024;

QByteArray compressed(const QByteArray &plain, int windowBits)
{
    z_stream stream = {};
    FUZZ_CHECK(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) == Z_OK);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(plain.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    FUZZ_CHECK(deflate(&stream, Z_FINISH) == Z_STREAM_END);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const QByteArray encodings[] = {"", "identity", "gzip", "deflate", " GZIP ", "x-gzip", "br"};
    const QByteArray &encoding = encodings[data[0] % std::size(encodings)];
    const QByteArray body = fuzzBytes(data + 1, size - 1);

    const std::optional<QByteArray> decoded = platform::decodeContent(body, encoding, limit);
    if (encoding.isEmpty() || encoding == "identity")
        FUZZ_CHECK(decoded && *decoded == body);
    else if (encoding == "br")
        FUZZ_CHECK(!decoded);
    else if (decoded)
        FUZZ_CHECK(decoded->size() <= limit);

    FUZZ_CHECK(platform::decodeContent(compressed(body, 15), "deflate", limit) == body);
    FUZZ_CHECK(platform::decodeContent(compressed(body, -15), "deflate", limit) == body);
    FUZZ_CHECK(platform::decodeContent(compressed(body, 15 + 16), "gzip", limit) == body);
    return 0;
}
