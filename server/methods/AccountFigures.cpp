/*
 * Reads one customer's balance and overdue debt from the statement tables. overdue spends the sum
 * of all credits on debits in due-date order, rounds each remainder with Yuvarla, and adds up what
 * stays unpaid of debits due before asOf.
 */
#include "AccountFigures.h"

#include "StoreDb.h"
#include "identity/AmountFormat.h"

#include <cmath>

double AccountFigures::balance(StoreDb &db, int carino)
{
    StoreStatement q = db.cached("SELECT BAKIYE FROM cari_bakiye WHERE CARINO = ?");
    q.bind(1, carino);
    // A customer with no balance row has balance 0.
    return q.step() ? q.real(0) : 0.0;
}

AccountFigures::Overdue AccountFigures::overdue(StoreDb &db, int carino, double asOf)
{
    StoreStatement credits = db.cached("SELECT COALESCE(SUM(ALACAK), 0) FROM cari_ekstre WHERE CARINO = ?");
    credits.bind(1, carino);
    double left = credits.step() ? credits.real(0) : 0.0;

    Overdue result;
    StoreStatement debits =
        db.cached("SELECT BORC, VADE FROM cari_ekstre WHERE CARINO = ? AND BORC > 0 ORDER BY VADE, TARIH");
    debits.bind(1, carino);
    while (debits.step()) {
        double open = debits.real(0);
        const double due = debits.real(1);
        const double paid = std::min(open, left);
        left -= paid;
        open = Yuvarla(open - paid);
        if (open <= 0 || due >= asOf)
            continue;
        if (result.amount == 0)
            result.days = int(std::floor(asOf) - std::floor(due));
        result.amount = Yuvarla(result.amount + open);
    }
    return result;
}
