// Version 3 of the order store: items no longer sold, an index of item codes in the form in
// which they compare (matching a list of codes, code-first search), and the dictionary of the
// words of names and brands (search that tolerates a typo).
//
// stok_kod.alan is the field a code came from: 1 barcode (barkod, barkodno), 2 own code
// (finishkod), 3 OEM number (oem1..4, oemno), 4 producer's code (ureticikodu). kod is the
// normalised code (KODLA), katli the code as typed, folded only (KATLA), which tells an exact
// match from one that needs the normalisation. Both follow the catalogue through triggers; a
// bulk load sets ayar 'toplu_yukleme' and fills them once at its end (searchTablesFill).
//
// The dictionary only grows: a word left behind by a renamed item costs a correction that
// finds nothing, never a wrong result.

// The words (three letters or more) of the folded texts that `source` selects as column t.
#define PARVELA_DICTIONARY_WORDS(source)                                                                          \
    "INSERT OR IGNORE INTO stok_kelime (uzunluk, kelime)"                                                        \
    " WITH RECURSIVE p(rest, word) AS ("                                                                         \
    "  SELECT t || ' ', '' FROM (" source ") WHERE t IS NOT NULL"                                                \
    "  UNION ALL SELECT substr(rest, instr(rest, ' ') + 1), substr(rest, 1, instr(rest, ' ') - 1) FROM p"        \
    "  WHERE rest <> '')"                                                                                         \
    " SELECT length(word), word FROM p WHERE length(word) >= 3;\n"

#define PARVELA_ITEM_WORDS(row) "SELECT KATLA(" row ".adi || ' ' || " row ".digeradi || ' ' || " row ".marka) AS t"

#define PARVELA_ITEM_CODES(stokno)                                                                                \
    "INSERT INTO stok_kod (kod, stokno, alan, katli) SELECT kod, stokno, alan, katli FROM stok_kod_kaynak"       \
    " WHERE stokno = " stokno ";\n"

#define PARVELA_SEARCH_TABLES_FILL                                                                                \
    "INSERT INTO stok_kod (kod, stokno, alan, katli) SELECT kod, stokno, alan, katli FROM stok_kod_kaynak;\n"   \
    PARVELA_DICTIONARY_WORDS("SELECT DISTINCT KATLA(s.adi || ' ' || s.digeradi || ' ' || s.marka) AS t FROM stok s")

extern const char *const schemaV3 = R"SQL(
ALTER TABLE stok ADD COLUMN satista INTEGER NOT NULL DEFAULT 1;

CREATE TABLE stok_kod (
  kod TEXT NOT NULL,
  stokno INTEGER NOT NULL,
  alan INTEGER NOT NULL CHECK (alan BETWEEN 1 AND 4),
  katli TEXT NOT NULL
);
CREATE INDEX stok_kod_kod ON stok_kod(kod);
CREATE INDEX stok_kod_stok ON stok_kod(stokno);

CREATE VIEW stok_kod_kaynak AS
SELECT stokno, alan, KODLA(deger) AS kod, KATLA(deger) AS katli FROM (
  SELECT stokno, 1 AS alan, barkod AS deger FROM stok
  UNION ALL SELECT stokno, 1, barkodno FROM stok
  UNION ALL SELECT stokno, 2, finishkod FROM stok
  UNION ALL SELECT stokno, 3, oem1 FROM stok
  UNION ALL SELECT stokno, 3, oem2 FROM stok
  UNION ALL SELECT stokno, 3, oem3 FROM stok
  UNION ALL SELECT stokno, 3, oem4 FROM stok
  UNION ALL SELECT stokno, 3, oemno FROM stok
  UNION ALL SELECT stokno, 4, ureticikodu FROM stok
) WHERE deger <> '' AND KODLA(deger) <> '';

CREATE TABLE stok_kelime (
  uzunluk INTEGER NOT NULL,
  kelime TEXT NOT NULL,
  PRIMARY KEY (uzunluk, kelime)
);

CREATE TRIGGER stok_kod_ekle AFTER INSERT ON stok
WHEN NOT EXISTS (SELECT 1 FROM ayar WHERE anahtar = 'toplu_yukleme') BEGIN
)SQL" PARVELA_ITEM_CODES("new.stokno") PARVELA_DICTIONARY_WORDS(PARVELA_ITEM_WORDS("new")) R"SQL(
END;
CREATE TRIGGER stok_kod_sil AFTER DELETE ON stok BEGIN
  DELETE FROM stok_kod WHERE stokno = old.stokno;
END;
CREATE TRIGGER stok_kod_degis
AFTER UPDATE OF barkod, barkodno, finishkod, oem1, oem2, oem3, oem4, oemno, ureticikodu ON stok BEGIN
  DELETE FROM stok_kod WHERE stokno = old.stokno;
)SQL" PARVELA_ITEM_CODES("new.stokno") R"SQL(
END;
CREATE TRIGGER stok_kelime_degis AFTER UPDATE OF adi, digeradi, marka ON stok BEGIN
)SQL" PARVELA_DICTIONARY_WORDS(PARVELA_ITEM_WORDS("new")) R"SQL(
END;
)SQL" PARVELA_SEARCH_TABLES_FILL;

extern const char *const searchTablesFill = PARVELA_SEARCH_TABLES_FILL;
