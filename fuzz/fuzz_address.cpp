// The server address file as the sign-in reads it: the body of the answer, trimmed of blanks
// and control characters at both ends; nothing at all from an answer that failed.
#include "FuzzCheck.h"

#include "signin/GirisAdresleri.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    platform::HttpResult answer;
    answer.status = platform::HttpStatus::Ok;
    answer.httpStatusCode = 200;
    answer.body = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString address = GirisAdresleri::govde(answer);
    const QString body = QString::fromUtf8(answer.body);
    FUZZ_CHECK(body.contains(address));
    if (!address.isEmpty()) {
        FUZZ_CHECK(address.front().unicode() > 32 && address.back().unicode() > 32);
    } else {
        for (const QChar c : body)
            FUZZ_CHECK(c.unicode() <= 32);
    }

    answer.status = platform::HttpStatus::HttpError;
    answer.httpStatusCode = 404;
    FUZZ_CHECK(GirisAdresleri::govde(answer).isEmpty());
    return 0;
}
