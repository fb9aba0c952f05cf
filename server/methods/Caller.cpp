/*
 * Resolves the session's user into a Caller and decides, per customer number, whether that user
 * may act for it. of loads the active account; access looks the customer up and applies the rules
 * by type; the require and customer helpers turn a refusal into a logged DSException. Identity
 * always comes from the session, so a client's login record only selects a customer.
 * visibleCustomers and bindVisibility state the rules by type in SQL for listing queries.
 */
#include "Caller.h"

#include "Checks.h"
#include "DSException.h"
#include "MethodRegistry.h"
#include "ServerCall.h"
#include "StoreDb.h"

#include <QDebug>

Caller Caller::of(StoreDb &db, const ServerCall &call)
{
    const int userId = call.caller().userId;
    StoreStatement q = db.cached("SELECT u.sirano, u.adi, u.tip, COALESCE(u.carino, 0), COALESCE(u.saticino, 0)"
                                  " FROM kullanici u WHERE u.sirano = ? AND u.aktif = 1");
    q.bind(1, userId);
    Caller caller;
    caller.method = call.method().name;
    // refuse throws, so a missing or inactive user never reaches the reads below; userId is set
    // first so the log names the id the session gave.
    if (userId <= 0 || !q.step()) {
        caller.userId = userId;
        caller.refuse(QStringLiteral("oturumun kullanıcısı yok ya da etkin değil"));
    }
    // Values come from the row, so NULL carino and saticino arrive as 0.
    caller.userId = q.int32(0);
    caller.name = q.text(1);
    caller.type = q.int32(2);
    caller.customer = q.int32(3);
    caller.salesRep = q.int32(4);
    return caller;
}

const char *Caller::visibleCustomers()
{
    // ?1 is the type, ?2 the representative number and ?3 the own customer, in bindVisibility's
    // order. Type 2 sees every customer, type 1 those carrying its saticino, and other types only
    // their own.
    return "(?1 = 2 OR (?1 = 1 AND c.saticino = ?2) OR (?1 NOT IN (1, 2) AND c.carino = ?3))";
}

void Caller::bindVisibility(StoreStatement &statement) const
{
    statement.bind(1, type).bind(2, salesRep).bind(3, customer);
}

Caller::Access Caller::access(StoreDb &db, int carino) const
{
    StoreStatement q = db.cached("SELECT COALESCE(saticino, 0) FROM cari WHERE carino = ?");
    q.bind(1, carino);
    const bool exists = q.step();
    const int rep = exists ? q.int32(0) : 0;
    q.reset();
    // Type 1 is allowed only for an existing customer whose representative is its own, nonzero
    // number. Type 2 is allowed even for a missing customer, which requireCustomer then reports as
    // not found. For other types only carino == customer passes, for example customer 15 asking
    // for 15, whether or not it exists.
    return {exists, type == 2 || (type == 1 ? exists && rep == salesRep && salesRep != 0 : carino == customer)};
}

void Caller::requireCustomer(StoreDb &db, int carino) const
{
    const Access a = access(db, carino);
    // Permission is tested before existence, so a refused caller is not told whether the number
    // exists.
    if (!a.allowed)
        refuse(QStringLiteral("cari no %1").arg(carino));
    if (!a.exists)
        Checks::fail(QStringLiteral("Cari bulunamadı (cari no %1)").arg(carino));
}

bool Caller::mayActFor(StoreDb &db, int carino) const
{
    const Access a = access(db, carino);
    return a.exists && a.allowed;
}

int Caller::customerOf(StoreDb &db, const TSonucBilgisi &record) const
{
    // A dealer's record that names another customer is refused, not quietly corrected.
    requireCustomer(db, record.CARINO);
    return record.CARINO;
}

int Caller::customerOrNone(StoreDb &db, const TSonucBilgisi &record) const
{
    // Only types 1 and 2 may send CARINO 0 and get 0 back; for any other type, 0 goes through
    // customerOf and is checked like any number.
    return (type == 1 || type == 2) && record.CARINO == 0 ? 0 : customerOf(db, record);
}

std::optional<int> Caller::requireOwner(StoreDb &db, const char *ownerSql, int id) const
{
    StoreStatement q = db.cached(ownerSql);
    q.bind(1, id);
    // No row: nothing is returned, with no check and no log, so the method answers its own "not
    // found".
    if (!q.step())
        return std::nullopt;
    const int owner = q.int32(0);
    q.reset();
    requireCustomer(db, owner);
    return owner;
}

void Caller::logRefusal(const QString &what) const
{
    qWarning().noquote() << "Yetkisiz istek reddedildi:" << method << "kullanıcı" << userId << name << "-" << what;
}

void Caller::refuse(const QString &what) const
{
    logRefusal(what);
    // Every refusal is logged before it is thrown, and it carries the EYetkiHatasi class beside
    // the message.
    throw DSException(QStringLiteral("Bu işlem için yetkiniz yok (%1).").arg(what), QStringLiteral("EYetkiHatasi"));
}
