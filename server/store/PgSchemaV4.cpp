// Version 4 of the order store on PostgreSQL: the two-decimal rounding written as one expression,
// so the planner inlines it into the query instead of calling a function per row (a search's
// prices round twice per row). The values are those of version 1's text, which stays as shipped.

extern const char *const pgSchemaV4 = R"SQL(
CREATE OR REPLACE FUNCTION yuvarla(x DOUBLE PRECISION) RETURNS DOUBLE PRECISION
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$
SELECT CASE
  WHEN abs(x) * 100::float8 < 1e11::float8
       AND abs(abs(x) * 100::float8 - floor(abs(x) * 100::float8) - 0.5::float8)
           > 1e-9::float8 + abs(x) * 100::float8 * 1e-13::float8 THEN
    CASE
      WHEN abs(x) * 100::float8 - floor(abs(x) * 100::float8) > 0.5::float8 THEN
        CASE WHEN x < 0 THEN -((floor(abs(x) * 100::float8) + 1) / 100::float8)
             ELSE (floor(abs(x) * 100::float8) + 1) / 100::float8 END
      WHEN floor(abs(x) * 100::float8) = 0 THEN 0::float8
      WHEN x < 0 THEN -(floor(abs(x) * 100::float8) / 100::float8)
      ELSE floor(abs(x) * 100::float8) / 100::float8
    END
  WHEN x = 'NaN'::float8 OR x = 'Infinity'::float8 OR x = '-Infinity'::float8 THEN 0::float8
  WHEN x < 0 THEN (-round(abs(x)::numeric, 2))::float8
  ELSE round(abs(x)::numeric, 2)::float8
END
$f$;
)SQL";
