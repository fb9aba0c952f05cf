#pragma once

#include <QString>

class ResultColumns;
class StoreDb;
class StoreStatement;
struct ServerSettings;

// The stock search (StokAraKorven) over the catalogue, priced for a customer.
namespace StockSearch {
// The columns of the stock lists: the search, new items and campaign items.
const ResultColumns &columns();

// The search for `text` as the client typed it, priced with the customer's `discount`: its
// statement stepped onto its first row (`found` false when there is none). Every word must occur
// in the item's codes, names, brand or model. A text that reads as a code also finds the items
// with that code however it is written (blanks, dashes, dots, slashes), listed first. A search
// that finds nothing is tried once more with each mistyped word widened to the words of names
// and brands one edit away from it; words with digits are never corrected (a code one digit off
// is another part).
StoreStatement run(StoreDb &db, const ServerSettings &settings, double discount, const QString &text, bool &found);
} // namespace StockSearch
