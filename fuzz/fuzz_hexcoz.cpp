// The hexadecimal picture text of an opening screen. Text of hexadecimal digits decodes to one
// byte per pair (an odd last digit is a byte of its own) and encodes back to the same digits;
// anything else raises the conversion error.
#include "FuzzCheck.h"

#include "remote/DSException.h"
#include "remote/TransferRecords.h"

namespace {

bool allHexDigits(const QString &text)
{
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString hex = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray bytes;
    try {
        bytes = HexCoz(hex);
    } catch (const DSException &e) {
        FUZZ_CHECK(!allHexDigits(hex));
        FUZZ_CHECK(e.className() == QLatin1String("EConvertError"));
        return 0;
    }
    FUZZ_CHECK(allHexDigits(hex));
    FUZZ_CHECK(bytes.size() == (hex.size() + 1) / 2);
    const qsizetype pairs = hex.size() / 2;
    FUZZ_CHECK(bytes.left(pairs).toHex() == hex.left(pairs * 2).toLower().toLatin1());
    if (hex.size() % 2)
        FUZZ_CHECK(quint8(bytes.back()) == quint8(QByteArray::fromHex("0" + hex.right(1).toLatin1()).at(0)));
    return 0;
}
