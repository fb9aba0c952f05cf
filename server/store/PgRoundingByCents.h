#pragma once

// The two-decimal rounding on PostgreSQL written as one expression, from the return type on: the
// planner inlines it into a query instead of calling a function per row. It takes the cents of
// x * 100 in floating point away from a half, and the 15-digit text only near one. Fast per row,
// but every use copies the whole expression into the plan. Schema versions 4 and 6 create it.
#define PG_ROUNDING_BY_CENTS \
    " RETURNS DOUBLE PRECISION\n" \
    "LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$\n" \
    "SELECT CASE\n" \
    "  WHEN abs(x) * 100::float8 < 1e11::float8\n" \
    "       AND abs(abs(x) * 100::float8 - floor(abs(x) * 100::float8) - 0.5::float8)\n" \
    "           > 1e-9::float8 + abs(x) * 100::float8 * 1e-13::float8 THEN\n" \
    "    CASE\n" \
    "      WHEN abs(x) * 100::float8 - floor(abs(x) * 100::float8) > 0.5::float8 THEN\n" \
    "        CASE WHEN x < 0 THEN -((floor(abs(x) * 100::float8) + 1) / 100::float8)\n" \
    "             ELSE (floor(abs(x) * 100::float8) + 1) / 100::float8 END\n" \
    "      WHEN floor(abs(x) * 100::float8) = 0 THEN 0::float8\n" \
    "      WHEN x < 0 THEN -(floor(abs(x) * 100::float8) / 100::float8)\n" \
    "      ELSE floor(abs(x) * 100::float8) / 100::float8\n" \
    "    END\n" \
    "  WHEN x = 'NaN'::float8 OR x = 'Infinity'::float8 OR x = '-Infinity'::float8 THEN 0::float8\n" \
    "  WHEN x < 0 THEN (-round(abs(x)::numeric, 2))::float8\n" \
    "  ELSE round(abs(x)::numeric, 2)::float8\n" \
    "END\n" \
    "$f$;\n"
