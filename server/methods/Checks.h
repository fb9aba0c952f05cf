#pragma once

#include "identity/TSonucBilgisi.h"

#include <QString>
#include <QStringList>

class ServerCall;
class StoreDb;

// Argument checks of the order server. Each failure raises an error that the client shows
// with its text ("EVeriHatasi"); nothing has been written at that point.
namespace Checks {
[[noreturn]] void fail(const QString &message);

// The login record at `position`; a missing one is an error.
TSonucBilgisi login(const ServerCall &call, int position);

void customer(StoreDb &db, int carino);
void stock(StoreDb &db, int stokno);

// Finite, greater than zero and at most maxQuantity (quantities).
double quantity(double value, const QString &what);
// Finite, not negative and at most maxAmount (prices, balances).
double amount(double value, const QString &what);
constexpr double maxQuantity = 1e6;
constexpr double maxAmount = 1e9;

// The words of a search text; more than `maxWords` is an error.
QStringList searchWords(const QString &text, int maxWords);
// Finite, from 0 to 100 (discount and VAT rates).
double rate(double value, const QString &what);
// A day count (days since 30.12.1899) from 01.01.0001 to 31.12.9999.
double date(double days, const QString &what);
} // namespace Checks
