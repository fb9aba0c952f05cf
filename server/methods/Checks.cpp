/*
 * Validates call arguments and store references, and turns every failure into a DSException of
 * class EVeriHatasi through fail. The numeric checks return the value unchanged when it passes, so
 * a caller can check and assign in one expression. The lookups only test that a row exists.
 */
#include "Checks.h"

#include "DSException.h"
#include "SearchText.h"
#include "ServerCall.h"
#include "StoreDb.h"

#include <cmath>

void Checks::fail(const QString &message)
{
    throw DSException(message, QStringLiteral("EVeriHatasi"));
}

TSonucBilgisi Checks::login(const ServerCall &call, int position)
{
    // A missing record fails rather than yielding a default TSonucBilgisi.
    const auto record = call.object<TSonucBilgisi>(position);
    if (!record)
        fail(QStringLiteral("Kullanıcı bilgisi gönderilmedi"));
    return *record;
}

void Checks::customer(StoreDb &db, int carino)
{
    StoreStatement q = db.cached("SELECT 1 FROM cari WHERE carino = ?");
    q.bind(1, carino);
    if (!q.step())
        fail(QStringLiteral("Cari bulunamadı (cari no %1)").arg(carino));
}

void Checks::stock(StoreDb &db, int stokno)
{
    StoreStatement q = db.cached("SELECT 1 FROM stok WHERE stokno = ?");
    q.bind(1, stokno);
    if (!q.step())
        fail(QStringLiteral("Stok bulunamadı (stok no %1)").arg(stokno));
}

double Checks::quantity(double value, const QString &what)
{
    // isfinite rejects NaN, which would otherwise pass both comparisons; zero is refused, 0.5
    // passes, and 1000001 fails the upper bound.
    if (!std::isfinite(value) || value <= 0)
        fail(QStringLiteral("%1 sıfırdan büyük olmalıdır").arg(what));
    if (value > maxQuantity)
        fail(QStringLiteral("%1 en çok %2 olabilir").arg(what).arg(maxQuantity, 0, 'f', 0));
    return value;
}

double Checks::amount(double value, const QString &what)
{
    // Unlike quantity, zero passes here, so a price of 0 is accepted.
    if (!std::isfinite(value) || value < 0)
        fail(QStringLiteral("%1 negatif olamaz").arg(what));
    if (value > maxAmount)
        fail(QStringLiteral("%1 en çok %2 olabilir").arg(what).arg(maxAmount, 0, 'f', 0));
    return value;
}

double Checks::rate(double value, const QString &what)
{
    // Both bounds are inclusive: 0 and 100 pass, while 100.01 fails.
    if (!std::isfinite(value) || value < 0 || value > 100)
        fail(QStringLiteral("%1 0 ile 100 arasında olmalıdır").arg(what));
    return value;
}

double Checks::date(double days, const QString &what)
{
    constexpr double firstDay = -693593; // 01.01.0001
    constexpr double lastDay = 2958465; // 31.12.9999
    if (!std::isfinite(days) || days < firstDay || days > lastDay)
        fail(QStringLiteral("%1 geçerli bir tarih değil").arg(what));
    return days;
}

QStringList Checks::searchWords(const QString &text, int maxWords)
{
    const QStringList words = SearchText::words(text);
    // The limit counts the words after SearchText has split the text, not the raw spaces.
    if (words.size() > maxWords)
        fail(QStringLiteral("Arama metninde en çok %1 kelime olabilir").arg(maxWords));
    return words;
}
