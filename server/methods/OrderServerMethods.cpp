#include "OrderServerMethods.h"

#include "MethodAreas.h"
#include "MethodContext.h"
#include "MethodRegistry.h"
#include "PasswordHash.h"
#include "ServerCall.h"
#include "MemorySessionStore.h"
#include "MemorySignInThrottle.h"
#include "SessionCheck.h"
#include "StoredSessionStore.h"
#include "StoredSignInThrottle.h"
#include "StoreDb.h"
#include "Store.h"
#include "Transaction.h"

#include <algorithm>
#include <string>

namespace {
// Stores made before passwords were hashed keep them in plain text; they are hashed once.
void hashPlainPasswords(StoreDb &db)
{
    QList<std::pair<int, QString>> plain;
    StoreStatement q = db.prepare("SELECT sirano, sifre FROM kullanici WHERE sifre NOT LIKE '$argon2id$%'");
    while (q.step())
        plain.append({q.int32(0), q.text(1)});
    if (plain.isEmpty())
        return;
    Transaction tx(db);
    for (const auto &[user, password] : plain)
        db.cached("UPDATE kullanici SET sifre = ? WHERE sirano = ?").bindAll(PasswordHash::hash(password), user).run();
    tx.commit();
}
} // namespace

void registerOrderServerMethods(MethodRegistry &registry, MethodContext &context)
{
    // On PostgreSQL several server processes may serve one database: what they must share lives there.
    const bool shared = context.store.engine() == StoreEngine::Postgres;
    if (!context.sessions)
        context.sessions = shared ? std::shared_ptr<SessionStore>(std::make_shared<StoredSessionStore>(
                                        context.store, context.settings.sessionLifetime))
                                  : std::make_shared<MemorySessionStore>(context.settings.sessionLifetime);
    if (!context.throttle)
        context.throttle = shared ? std::shared_ptr<SignInThrottle>(std::make_shared<StoredSignInThrottle>(context.store))
                                  : std::make_shared<MemorySignInThrottle>();
    if (context.settings.clock) {
        context.sessions->setClock(context.settings.clock);
        context.throttle->setClock(context.settings.clock);
    }
    registry.setSessionGate(std::make_shared<SessionCheck>(*context.sessions));
    registry.setCallEnd([&store = context.store] { store.releaseThreadConnection(); });
    hashPlainPasswords(context.store.db());

    // The framework's own test pair, kept for connection checks by hand.
    registry.add(QStringLiteral("EchoString"), {inParam("Value", ValueType::Text)}, ValueType::Text,
                 [](ServerCall &c) { c.setResult(Value::text(c.text(0))); });
    registry.add(QStringLiteral("ReverseString"), {inParam("Value", ValueType::Text)}, ValueType::Text,
                 [](ServerCall &c) {
                     // By character: a character outside the basic plane is two UTF-16 units,
                     // which reversed apart would no longer make a character.
                     std::u32string characters = c.text(0).toStdU32String();
                     std::reverse(characters.begin(), characters.end());
                     c.setResult(Value::text(QString::fromStdU32String(characters)));
                 });

    addSignInMethods(registry, context);
    addAccountMethods(registry, context);
    addCustomerSelectionMethods(registry, context);
    addStockMethods(registry, context);
    addBasketMethods(registry, context);
    addQuickOrderMethods(registry, context);
    addOrderMethods(registry, context);
    addBalanceMethods(registry, context);
    addStatementMethods(registry, context);
    addDocumentMethods(registry, context);
    addNoticeMethods(registry, context);
    addUpdateMethods(registry, context);
}
