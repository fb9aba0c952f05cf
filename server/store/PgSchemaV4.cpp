// Version 4 of the order store on PostgreSQL: the two-decimal rounding written as one expression,
// so the planner inlines it into the query instead of calling a function per row (a search's
// prices round twice per row). The values are those of version 1's text, which stays as shipped.

#include "PgRoundingByCents.h"

extern const char *const pgSchemaV4 = R"SQL(
CREATE OR REPLACE FUNCTION yuvarla(x DOUBLE PRECISION))SQL" PG_ROUNDING_BY_CENTS;
