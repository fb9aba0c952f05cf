// The JSON object form reader, for every transfer record class: the text is read as each class
// in turn (a text names one class, so the others refuse it at once). A record that was read is
// written again, and that text must read back and write to the very same text.
#include "FuzzCheck.h"

#include "remote/TransferRecords.h"

namespace {

template<class R>
void readAs(const QJsonValue &parsed)
{
    std::shared_ptr<R> record;
    try {
        record = JsonObjectForm::Reader().readObject<R>(parsed);
    } catch (const DSException &) {
        return; // the reader's own refusal
    }
    if (!record)
        return;
    const QByteArray written = toJsonObjectForm(*record);
    try {
        const std::shared_ptr<R> again = fromJsonObjectForm<R>(written);
        FUZZ_CHECK(again);
        FUZZ_CHECK(toJsonObjectForm(*again) == written);
    } catch (const DSException &e) {
        std::fprintf(stderr, "written form does not read back: %s\n%s\n", e.what(), written.constData());
        FUZZ_CHECK(false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonValue parsed;
    try {
        parsed = JsonObjectForm::parse(json);
    } catch (const DSException &) {
        return 0;
    }
    readAs<TSiparisDipAyrinti>(parsed);
    readAs<TTusSonuclari>(parsed);
    readAs<TMobilCariBilgisi>(parsed);
    readAs<TAcilisEkran>(parsed);
    readAs<TAcilisEkranlariki>(parsed);
    readAs<TMobilStok>(parsed);
    readAs<TMobilSepet>(parsed);
    return 0;
}
