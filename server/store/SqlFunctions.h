#pragma once

class SqliteDb;

// SQL functions of the order store, installed on every connection:
//   YUVARLA(x)  two-decimal rounding of amounts, the same rounding the client applies;
//   YUVARLA_HIZLI(x)  the same; on PostgreSQL written for rounding every row of a wide answer;
//   KATLA(t)    the searchable form of a text (SearchText::fold);
//   KODLA(t)    the form in which item codes compare (SearchText::code);
//   AY(d)       the month of a day count as 'YYYY-MM'.
// On PostgreSQL the schema creates the same functions in SQL (PgSchemaV1.cpp, PgSchemaV3.cpp, PgSchemaV6.cpp).
namespace SqlFunctions {
void install(SqliteDb &db);
}
