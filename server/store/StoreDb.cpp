#include "StoreDb.h"

#include "DSException.h"

#include <QDebug>

qint64 StoreDb::scalarInt(const QByteArray &sql, qint64 fallback)
{
    StoreStatement statement = prepare(sql);
    if (!statement.step() || statement.isNull(0))
        return fallback;
    return statement.int64(0);
}

namespace {
// What the client reads. A full disk and a database the server may not write are named, since
// the user can do nothing but wait and someone must be told; nothing was stored in either case.
QString clientText(StoreFailure failure)
{
    switch (failure) {
    case StoreFailure::DiskFull:
        return QStringLiteral("Sunucunun diski dolu: işlem kaydedilemedi, hiçbir değişiklik yapılmadı. "
                              "Lütfen daha sonra yeniden deneyin.");
    case StoreFailure::ReadOnly:
        return QStringLiteral("Sunucunun veritabanı şu anda yalnızca okunabilir: işlem kaydedilemedi, hiçbir "
                              "değişiklik yapılmadı. Lütfen daha sonra yeniden deneyin.");
    // A connection lost during a commit may have stored it: the user is told to try again,
    // which an order's key makes safe, not that nothing changed.
    case StoreFailure::Unreachable:
        return QStringLiteral("Sunucu şu anda veritabanına ulaşamıyor: işlem tamamlanmamış olabilir. "
                              "Lütfen biraz sonra yeniden deneyin.");
    default:
        return QStringLiteral("Veritabanı hatası: işlem tamamlanamadı.");
    }
}
} // namespace

// The details (the engine's text, a piece of the statement) go to the server's log only: the
// error travels to clients, and SQL is nothing they should see.
void StoreDb::failWithLog(const QString &reason, const QString &context, StoreFailure failure)
{
    qWarning().noquote() << "Veritabanı hatası:" << reason << "|" << context;
    throw DSException(clientText(failure), QStringLiteral("EVeritabaniHatasi"));
}
