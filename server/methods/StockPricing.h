#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <utility>

class ResultColumns;
class StoreDb;
class StoreStatement;

// The prices of stock items for a customer, one rule for every list and for the basket: a
// campaign item sells at its campaign price without further discount, any other at its list
// price less the customer's discount.
namespace StockPricing {
// The customer's discount; 0 for customer 0 (no customer chosen). An unknown customer is an error.
double customerDiscount(StoreDb &db, int carino);

// A statement over the priced items `q` (the stok columns but arama, plus fiyat, ind, net and
// kdvcarpani) that pass `filter` (on stok `s`): "SELECT <columns> FROM q <tail>". ?1 is the
// discount; the filter and tail number their own parameters from ?2. A Kept statement stays
// prepared on the connection for the next query of the same text: for hot queries whose texts
// take few shapes.
enum class Statement { Once, Kept };
StoreStatement query(StoreDb &db, const ResultColumns &columns, const QByteArray &filter, const QByteArray &tail,
                     Statement kind = Statement::Once);

// The first rows in an order: its terms over stok `s` and the same over `q`, and the placeholder
// of the number of rows.
struct FirstRows
{
    QByteArray orderOnStock;
    QByteArray orderOnPriced;
    QByteArray limit;
};
// As query, for the first rows only: only they are priced.
StoreStatement firstRows(StoreDb &db, const ResultColumns &columns, const QByteArray &filter, const FirstRows &first,
                         Statement kind = Statement::Once);

// Rows read from one source, in stock-number order: `key` is their stock number, as the source
// reads it in order (SQLite's full-text table gives its rowids in order, which the planner only
// knows by that name). `from` holds stok `s`.
struct Source
{
    QByteArray key;
    QByteArray from;
    QByteArray filter;
};
// As firstRows, the rows of each source in turn (none of them in two sources), each source's in
// stock-number order, at most `limit` in all. SQLite reads the rows in that order as they go out
// and never sorts them (its planner keeps a compound's order through the pricing); PostgreSQL
// chooses the keys of the first rows source by source, and reads a later source only when the
// earlier ones fell short.
StoreStatement firstRowsInTurn(StoreDb &db, const ResultColumns &columns, const QList<Source> &sources,
                               const QByteArray &limit, Statement kind = Statement::Once);

// The net price, and the net price with VAT, rounded, as column expressions over `q`. Every row
// of a search rounds twice: on SQLite in the spelling of the rounding made for that; on
// PostgreSQL the statements leave these two columns to the server, which computes them with
// net and withVat from the row's fiyat, ind and kdv.
constexpr const char *netPrice = "q.net";
constexpr const char *vatIncluded = "YUVARLA_HIZLI(q.net * q.kdvcarpani)";

// The same in C++, bit for bit what PostgreSQL's SQL gives: the price less its discount's
// rounded amount; the net price times the VAT factor (100 + vat) / 100, rounded.
double net(double price, double discount);
double withVat(double net, qint64 vat);
// PostgreSQL's CAST(1 + vat / 100.0 AS DOUBLE PRECISION).
double vatFactor(qint64 vat);

// Unit price and discount rate of one item for a customer; an unknown item is an error.
std::pair<double, double> listPrice(StoreDb &db, int stokno, int carino);
} // namespace StockPricing
