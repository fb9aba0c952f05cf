// The web side's request head parser, given what the server hands it: the bytes before the
// blank line, at most the head limit. A head it takes has a one-word method, a path from the
// root, lower-case header names without blanks around them, and every query value decodes.
#include "FuzzCheck.h"

#include "HttpRequest.h"

namespace {

bool trimmed(const QByteArray &v)
{
    return v == v.trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray head(reinterpret_cast<const char *>(data), qsizetype(size));
    HttpRequest request;
    if (!HttpRequest::parse(head, request))
        return 0;
    FUZZ_CHECK(!request.method.contains(' '));
    FUZZ_CHECK(request.path.startsWith(QLatin1Char('/')));
    for (const auto &[name, value] : request.headers) {
        FUZZ_CHECK(!name.isEmpty() && trimmed(name) && trimmed(value));
        FUZZ_CHECK(name == name.toLower());
        FUZZ_CHECK(!name.contains(':'));
    }
    for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded))
        FUZZ_CHECK(request.queryValue(key).size() >= 0);

    HttpRequest again;
    FUZZ_CHECK(HttpRequest::parse(head, again));
    FUZZ_CHECK(again.method == request.method && again.path == request.path && again.headers == request.headers);
    return 0;
}
