// Version 8 of the order store: basket line numbers are never given twice. SQLite hands a new
// row the highest number plus one, so deleting the newest line (or ordering it) freed its
// number for the next line added: a client still showing the old line then changed or deleted
// the new one, and order lines kept the same basket number for two different lines. AUTOINCREMENT
// counts on from the highest number ever used, which starts above every number an order line
// already keeps. PostgreSQL's sequence never went back, so it has nothing to do here.
//
// The table is rebuilt under its own name, so the basket view keeps naming it as written (the
// legacy rename leaves views untouched; the current one would rewrite the view to the old table).

extern const char *const schemaV8 = R"SQL(
PRAGMA legacy_alter_table = ON;
ALTER TABLE sepet RENAME TO sepet_eski;
CREATE TABLE sepet (
  sirano INTEGER PRIMARY KEY AUTOINCREMENT,
  carino INTEGER NOT NULL REFERENCES cari(carino),
  stokno INTEGER NOT NULL REFERENCES stok(stokno),
  barkod TEXT NOT NULL DEFAULT '', stokadi TEXT NOT NULL DEFAULT '',
  miktar REAL NOT NULL CHECK (miktar > 0),
  kdv REAL NOT NULL CHECK (kdv >= 0),
  birimfiyat REAL NOT NULL CHECK (birimfiyat >= 0),
  indirim1 REAL NOT NULL DEFAULT 0 CHECK (indirim1 BETWEEN 0 AND 100),
  indirim2 REAL NOT NULL DEFAULT 0, indirim3 REAL NOT NULL DEFAULT 0,
  verenidno INTEGER NOT NULL DEFAULT 0,
  kampanya INTEGER NOT NULL DEFAULT 0,
  sec INTEGER NOT NULL DEFAULT 1,
  tarih REAL NOT NULL, saat TEXT NOT NULL,
  aciklama TEXT NOT NULL DEFAULT ''
);
INSERT INTO sepet SELECT * FROM sepet_eski;
DROP TABLE sepet_eski;
CREATE INDEX sepet_cari ON sepet(carino);
DELETE FROM sqlite_sequence WHERE name = 'sepet';
INSERT INTO sqlite_sequence (name, seq)
  SELECT 'sepet', MAX(COALESCE((SELECT MAX(sirano) FROM sepet), 0),
                      COALESCE((SELECT MAX(sepetsirano) FROM siparis_satir), 0));
PRAGMA legacy_alter_table = OFF;
)SQL";
