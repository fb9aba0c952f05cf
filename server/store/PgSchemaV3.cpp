// Version 3 of the order store on PostgreSQL (as SchemaV3.cpp): items no longer sold, the index
// of item codes in the form in which they compare, and the dictionary of the words of names and
// brands. KODLA gives exactly what SearchText::code gives (tests compare them on a table of
// values). The codes compare byte by byte (COLLATE "C", as SQLite's binary collation), so a
// range over the index finds the codes that start with a typed one. The triggers are plpgsql;
// a bulk load sets ayar 'toplu_yukleme' and fills the tables once at its end
// (pgSearchTablesFill).

// The words (three letters or more) of a folded text, as SQLite's recursive split gives them.
#define PARVELA_PG_WORDS(text)                                                                                    \
    "INSERT INTO stok_kelime (uzunluk, kelime)"                                                                  \
    " SELECT DISTINCT length(w), w FROM regexp_split_to_table(" text ", ' ') w WHERE length(w) >= 3"            \
    " ON CONFLICT DO NOTHING"

#define PARVELA_PG_ITEM_WORDS(row) "katla(" row ".adi || ' ' || " row ".digeradi || ' ' || " row ".marka)"

#define PARVELA_PG_SEARCH_TABLES_FILL                                                                            \
    "INSERT INTO stok_kod (kod, stokno, alan, katli) SELECT kod, stokno, alan, katli FROM stok_kod_kaynak;\n"   \
    "INSERT INTO stok_kelime (uzunluk, kelime)"                                                                  \
    " SELECT DISTINCT length(w), w FROM stok s, regexp_split_to_table(" PARVELA_PG_ITEM_WORDS("s") ", ' ') w"   \
    " WHERE length(w) >= 3 ON CONFLICT DO NOTHING;\n"

extern const char *const pgSchemaV3 = R"SQL(
ALTER TABLE stok ADD COLUMN satista BIGINT NOT NULL DEFAULT 1;

-- The form in which item codes compare (SearchText::code): folded, without blanks, dashes, dots
-- and slashes.
CREATE FUNCTION kodla(t TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT translate(katla(t), ' -./', '') $f$;

CREATE TABLE stok_kod (
  kod TEXT COLLATE "C" NOT NULL,
  stokno BIGINT NOT NULL,
  alan BIGINT NOT NULL CHECK (alan BETWEEN 1 AND 4),
  katli TEXT NOT NULL
);
CREATE INDEX stok_kod_kod ON stok_kod(kod);
CREATE INDEX stok_kod_stok ON stok_kod(stokno);

CREATE VIEW stok_kod_kaynak AS
SELECT stokno, alan, kodla(deger) AS kod, katla(deger) AS katli FROM (
  SELECT stokno, 1 AS alan, barkod AS deger FROM stok
  UNION ALL SELECT stokno, 1, barkodno FROM stok
  UNION ALL SELECT stokno, 2, finishkod FROM stok
  UNION ALL SELECT stokno, 3, oem1 FROM stok
  UNION ALL SELECT stokno, 3, oem2 FROM stok
  UNION ALL SELECT stokno, 3, oem3 FROM stok
  UNION ALL SELECT stokno, 3, oem4 FROM stok
  UNION ALL SELECT stokno, 3, oemno FROM stok
  UNION ALL SELECT stokno, 4, ureticikodu FROM stok
) d WHERE deger <> '' AND kodla(deger) <> '';

CREATE TABLE stok_kelime (
  uzunluk BIGINT NOT NULL,
  kelime TEXT NOT NULL,
  PRIMARY KEY (uzunluk, kelime)
);

CREATE FUNCTION stok_kod_ekle() RETURNS trigger LANGUAGE plpgsql AS $f$
BEGIN
  IF EXISTS (SELECT 1 FROM ayar WHERE anahtar = 'toplu_yukleme') THEN
    RETURN NULL;
  END IF;
  INSERT INTO stok_kod (kod, stokno, alan, katli) SELECT kod, stokno, alan, katli FROM stok_kod_kaynak
    WHERE stokno = NEW.stokno;
  )SQL" PARVELA_PG_WORDS(PARVELA_PG_ITEM_WORDS("NEW")) R"SQL(;
  RETURN NULL;
END
$f$;
CREATE TRIGGER stok_kod_ekle AFTER INSERT ON stok FOR EACH ROW EXECUTE FUNCTION stok_kod_ekle();

CREATE FUNCTION stok_kod_sil() RETURNS trigger LANGUAGE plpgsql AS $f$
BEGIN
  DELETE FROM stok_kod WHERE stokno = OLD.stokno;
  RETURN NULL;
END
$f$;
CREATE TRIGGER stok_kod_sil AFTER DELETE ON stok FOR EACH ROW EXECUTE FUNCTION stok_kod_sil();

CREATE FUNCTION stok_kod_degis() RETURNS trigger LANGUAGE plpgsql AS $f$
BEGIN
  DELETE FROM stok_kod WHERE stokno = OLD.stokno;
  INSERT INTO stok_kod (kod, stokno, alan, katli) SELECT kod, stokno, alan, katli FROM stok_kod_kaynak
    WHERE stokno = NEW.stokno;
  RETURN NULL;
END
$f$;
CREATE TRIGGER stok_kod_degis
AFTER UPDATE OF barkod, barkodno, finishkod, oem1, oem2, oem3, oem4, oemno, ureticikodu ON stok
FOR EACH ROW EXECUTE FUNCTION stok_kod_degis();

CREATE FUNCTION stok_kelime_degis() RETURNS trigger LANGUAGE plpgsql AS $f$
BEGIN
  )SQL" PARVELA_PG_WORDS(PARVELA_PG_ITEM_WORDS("NEW")) R"SQL(;
  RETURN NULL;
END
$f$;
CREATE TRIGGER stok_kelime_degis AFTER UPDATE OF adi, digeradi, marka ON stok
FOR EACH ROW EXECUTE FUNCTION stok_kelime_degis();
)SQL" PARVELA_PG_SEARCH_TABLES_FILL;

extern const char *const pgSearchTablesFill = PARVELA_PG_SEARCH_TABLES_FILL;
