// The value decoder: the inputs of a call as a server reads them, the outputs and result as
// the client reads them, parameter lists, result-set columns and error payloads. A decoded
// value written again must decode to the same bytes once more.
#include "FuzzCheck.h"

#include "remote/DSException.h"
#include "remote/WireCodec.h"

namespace {

template<class Decode, class Encode>
void checkRoundTrip(ByteReader &r, Decode decode, Encode encode)
{
    const auto value = decode(r);
    QByteArray first;
    ByteWriter w(first);
    encode(w, value);
    try {
        ByteReader again(first);
        const auto decoded = decode(again);
        FUZZ_CHECK(again.atEnd());
        QByteArray second;
        ByteWriter w2(second);
        encode(w2, decoded);
        FUZZ_CHECK(second == first);
    } catch (const DSException &e) {
        std::fprintf(stderr, "written form does not read back: %s\n", e.what());
        FUZZ_CHECK(false);
    }
}

void values(ByteReader &r)
{
    while (!r.atEnd())
        checkRoundTrip(r, WireCodec::readValue, WireCodec::writeValue);
}

void params(ByteReader &r)
{
    checkRoundTrip(r, WireCodec::readParams, WireCodec::writeParams);
    r.expectEnd();
}

void columns(ByteReader &r)
{
    checkRoundTrip(r, WireCodec::readColumns, WireCodec::writeColumns);
    r.expectEnd();
}

void error(const QByteArray &payload)
{
    try {
        WireCodec::raiseError(payload);
    } catch (const DSException &e) {
        // A whole payload raises with what it says.
        ByteReader r(payload);
        const QString className = r.text();
        const QString message = r.text();
        FUZZ_CHECK(e.className() == className && e.message() == message);
        return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray payload = fuzzBytes(data + 1, size - 1);
    ByteReader r(payload);
    try {
        switch (data[0] % 4) {
        case 0: values(r); break;
        case 1: params(r); break;
        case 2: columns(r); break;
        default: error(payload); break;
        }
    } catch (const DSException &) {
        // The decoder's own refusal.
    }
    return 0;
}
