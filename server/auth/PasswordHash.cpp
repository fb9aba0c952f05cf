/*
 * Wraps libsodium's Argon2id string functions. The library is initialised once before any use, and
 * every hash and verification holds a turn of one process-wide ConcurrencyGate.
 */
#include "PasswordHash.h"

#include "DSException.h"

#include <sodium.h>

#include <algorithm>
#include <mutex>
#include <thread>

namespace {
void ensureSodium()
{
    static std::once_flag once;
    // If sodium_init fails, the exception leaves the once_flag unset, so a later call tries again.
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw DSException(QStringLiteral("libsodium başlatılamadı"));
    });
}
} // namespace

PasswordHash::Cost PasswordHash::Cost::interactive()
{
    return {crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE};
}

PasswordHash::Cost PasswordHash::Cost::minimal()
{
    return {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
}

QString PasswordHash::hash(const QString &password, Cost cost)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    // libsodium writes a NUL-terminated string that fits this buffer; fromLatin1 reads it up to
    // the terminator.
    char out[crypto_pwhash_argon2id_STRBYTES];
    // The turn is held until the function returns, covering the whole memory-hard computation.
    const ConcurrencyGate::Turn turn = gate().enter();
    if (crypto_pwhash_argon2id_str(out, utf8.constData(), quint64(utf8.size()), cost.operations, cost.memoryBytes) != 0)
        throw DSException(QStringLiteral("Şifre özeti hesaplanamadı (bellek yetersiz)"));
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString &stored, const QString &password)
{
    ensureSodium();
    const QByteArray hashText = stored.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    // The stored text is read as a C string within STRBYTES, so text that would not fit with its
    // terminator is refused first.
    if (!isHash(stored) || hashText.size() >= crypto_pwhash_argon2id_STRBYTES)
        return false;
    const ConcurrencyGate::Turn turn = gate().enter();
    return crypto_pwhash_argon2id_str_verify(hashText.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}

ConcurrencyGate &PasswordHash::gate()
{
    // hardware_concurrency() may be 0 when unknown, which the clamp turns into 2.
    static ConcurrencyGate gate(std::clamp(int(std::thread::hardware_concurrency()), 2, 4));
    return gate;
}

bool PasswordHash::isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

QString PasswordHash::randomHex(int bytes)
{
    ensureSodium();
    QByteArray raw(bytes, Qt::Uninitialized);
    randombytes_buf(raw.data(), size_t(raw.size()));
    const QString text = QString::fromLatin1(raw.toHex());
    sodium_memzero(raw.data(), size_t(raw.size()));
    return text;
}
