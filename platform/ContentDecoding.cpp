/*
 * Decodes HTTP bodies by their Content-Encoding using zlib, stopping when the decoded size would
 * pass a limit. decodeContent chooses the zlib window bits from the encoding. For "deflate" it
 * tries the wrapped form first and falls back to a bare stream.
 */
#include "platform/ContentDecoding.h"

#include <zlib.h>

namespace platform {

namespace {

// windowBits 15 + 32 reads both the zlib and the gzip wrapper; -15 reads a bare deflate stream,
// which some servers send for "deflate".
std::optional<QByteArray> inflateAll(const QByteArray &body, int windowBits, qsizetype limit)
{
    z_stream stream = {};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return std::nullopt;
    // zlib takes a non-const pointer but only reads the input.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.constData()));
    stream.avail_in = uInt(body.size());
    QByteArray out;
    char chunk[64 * 1024];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        const qsizetype produced = qsizetype(sizeof chunk - stream.avail_out);
        // Checked before appending: with a limit of 100 and 90 bytes already out, a chunk of 20
        // fails the whole decode.
        if (out.size() + produced > limit) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, produced);
        // No output and no input left without Z_STREAM_END means the body was cut short.
        if (rc == Z_OK && produced == 0 && stream.avail_in == 0) {
            rc = Z_DATA_ERROR; // the stream ended before its end marker
            break;
        }
    }
    // Runs on every path after a successful init and frees zlib's state.
    inflateEnd(&stream);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<QByteArray> decodeContent(const QByteArray &body, const QByteArray &contentEncoding, qsizetype limit)
{
    // Case and surrounding spaces are ignored, so " GZIP" matches gzip.
    const QByteArray encoding = contentEncoding.trimmed().toLower();
    if (encoding.isEmpty() || encoding == "identity")
        return body;
    if (encoding == "gzip" || encoding == "x-gzip")
        return inflateAll(body, 15 + 32, limit);
    if (encoding == "deflate") {
        if (auto wrapped = inflateAll(body, 15 + 32, limit))
            return wrapped;
        return inflateAll(body, -15, limit);
    }
    // Any other encoding, such as "br", gives nothing.
    return std::nullopt;
}

} // namespace platform
