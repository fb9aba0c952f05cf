// The login window's settings file: any bytes read as settings, and settings written over any
// file read back as they were given (a value is one line, so its line breaks are dropped),
// while a key of another section or another key of the file reads as before.
#include "FuzzCheck.h"

#include "signin/AyarDosyasi.h"
#include "signin/IniMetni.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

QString text(FuzzedDataProvider &input)
{
    return QString::fromStdString(input.ConsumeRandomLengthString(256));
}

QString oneLine(QString value)
{
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    return value;
}

bool written(const QString &section, const QString &key)
{
    const auto same = [](const QString &a, const char16_t *b) {
        return a.compare(QString::fromUtf16(b), Qt::CaseInsensitive) == 0;
    };
    return same(section, u"kullanici") && (same(key, u"isim") || same(key, u"sifre") || same(key, u"hatırla"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    GirisAyarlari given;
    given.isim = text(input);
    given.sifre = text(input);
    given.hatirla = input.ConsumeBool();
    const QString otherSection = text(input);
    const QString otherKey = text(input);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QByteArray file(rest.data(), qsizetype(rest.size()));

    (void)AyarDosyasi::coz(file);
    const QByteArray saved = AyarDosyasi::guncelle(file, given);
    const GirisAyarlari read = AyarDosyasi::coz(saved);
    FUZZ_CHECK(read.isim == oneLine(given.isim));
    FUZZ_CHECK(read.sifre == oneLine(given.sifre));
    FUZZ_CHECK(read.hatirla == given.hatirla);

    if (!written(otherSection, otherKey)) {
        const IniMetni before(QString::fromUtf8(file));
        const IniMetni after(QString::fromUtf8(saved));
        FUZZ_CHECK(before.deger(otherSection, otherKey) == after.deger(otherSection, otherKey));
    }
    return 0;
}
