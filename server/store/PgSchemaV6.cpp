// Version 6 of the order store on PostgreSQL: two spellings of the same two-decimal rounding.
//  - YUVARLA_HIZLI is version 4's expression: quick per row, for the stock search, which rounds
//    every row of an answer of thousands.
//  - YUVARLA becomes a short expression of the same values (the 15-digit text rounded, halves
//    away from zero; 0 for what is not a number). The views round a few amounts per row of a
//    basket or an order list, and with version 4's expression inlined into them, planning such a
//    query took longer than running it (2 ms against 0.5 ms for a basket). The views keep calling
//    YUVARLA.
// SQLite's YUVARLA_HIZLI is its YUVARLA under a second name; SQLite has nothing to do in version 6.

#include "PgRoundingByCents.h"

extern const char *const pgSchemaV6 = R"SQL(
CREATE FUNCTION yuvarla_hizli(x DOUBLE PRECISION))SQL" PG_ROUNDING_BY_CENTS R"SQL(
CREATE OR REPLACE FUNCTION yuvarla(x DOUBLE PRECISION) RETURNS DOUBLE PRECISION
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
SELECT CASE WHEN NOT abs(x) < 'Infinity'::float8 THEN 0::float8 ELSE round(x::numeric, 2)::float8 END
$f$;
)SQL";
