#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class ServerCall;
class StoreDb;
class StoreStatement;
class TSonucBilgisi;

// The signed-in user of a call, as the store knows it. Who calls comes from the session; the
// customer fields of a login record that a client sends are only a choice, checked here.
struct Caller
{
    int userId = 0;
    QString name;
    int type = 0; // MusteriTipi: 0 dealer, 1 and 2 sales representatives, 3 and 4 restricted
    int customer = 0;
    int salesRep = 0;
    QString method; // named in refusals

    // The session's user; refuses a call without one or of an inactive account.
    static Caller of(StoreDb &db, const ServerCall &call);

    // Sales managers set prices and discounts; everyone else gets the price list's.
    bool maySetPrices() const { return type == 2; }
    // A basket line's price and discount: representatives set them for the customers they act
    // for, as the add-to-basket dialog lets them; others get the price list's.
    bool maySetLinePrices() const { return type == 1 || type == 2; }
    // The representatives' notes on orders are theirs: dealers never receive them.
    bool readsSellerNotes() const { return type == 1 || type == 2; }

    // SQL condition on the customers this caller may act for, for a `cari c`; binds ?1 to ?3.
    static const char *visibleCustomers();
    void bindVisibility(StoreStatement &statement) const;

    // Refuses (logged) a customer this caller may not act for, or one that does not exist.
    void requireCustomer(StoreDb &db, int carino) const;
    // Whether the customer exists and this caller may act for it; refuses nothing, for a method
    // that answers "not found" alike for what is missing and what belongs to someone else.
    bool mayActFor(StoreDb &db, int carino) const;
    // The customer a call works for: the record's CARINO (a dealer's own, the customer a
    // representative chose), checked.
    int customerOf(StoreDb &db, const TSonucBilgisi &record) const;
    // The same, but 0 for a representative who has not chosen a customer yet (list prices,
    // nothing to count).
    int customerOrNone(StoreDb &db, const TSonucBilgisi &record) const;
    // The customer a record belongs to (`ownerSql` selects it for ?1 = id), checked. Nothing when
    // there is no such record, so a method can answer its own "nothing".
    std::optional<int> requireOwner(StoreDb &db, const char *ownerSql, int id) const;

    [[noreturn]] void refuse(const QString &what) const;
    // Logs a refused request without answering it as one (the method answers "not found").
    void logRefusal(const QString &what) const;

private:
    struct Access
    {
        bool exists;
        bool allowed;
    };
    Access access(StoreDb &db, int carino) const;
};
