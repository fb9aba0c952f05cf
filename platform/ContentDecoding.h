#pragma once

#include <QByteArray>

#include <optional>

namespace platform {

// The body of an HTTP answer as the server sent it, decoded by its Content-Encoding: none,
// "identity", "gzip" or "deflate". Nothing for an unknown encoding, a broken stream or one that
// grows past `limit` bytes (a small answer must not unpack into gigabytes).
std::optional<QByteArray> decodeContent(const QByteArray &body, const QByteArray &contentEncoding,
                                        qsizetype limit = qsizetype(512) * 1024 * 1024);

} // namespace platform
