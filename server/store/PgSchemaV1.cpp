// Version 1 of the order store on PostgreSQL: the same tables and views as on SQLite (SchemaV1.cpp),
// with PostgreSQL's types (BIGINT, DOUBLE PRECISION, BYTEA, keys from sequences), a trigram
// index for the substring search instead of the full-text table, and the store's SQL functions
// written in SQL. YUVARLA and KATLA give exactly what the C++ Yuvarla and SearchText::fold give
// (tests compare them on a table of values).

extern const char *const pgSchemaV1 = R"SQL(
CREATE EXTENSION IF NOT EXISTS pg_trgm;

-- Two-decimal rounding of amounts (identity/AmountFormat's Yuvarla): away from a half the cents
-- nearest to x * 100; near a half, and past a billion, the 15 significant digits decide (which
-- is what a double's conversion to numeric keeps), halves away from zero.
CREATE FUNCTION yuvarla(x DOUBLE PRECISION) RETURNS DOUBLE PRECISION
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$
SELECT CASE
  WHEN s < 1e11::float8 AND abs(s - floor(s) - 0.5::float8) > 1e-9::float8 + s * 1e-13::float8 THEN
    CASE WHEN c = 0 THEN 0::float8 WHEN x < 0 THEN -(c / 100::float8) ELSE c / 100::float8 END
  WHEN x = 'NaN'::float8 OR x = 'Infinity'::float8 OR x = '-Infinity'::float8 THEN 0::float8
  WHEN x < 0 THEN (-round(abs(x)::numeric, 2))::float8
  ELSE round(abs(x)::numeric, 2)::float8
END
FROM (SELECT abs(x) * 100::float8 AS s) a,
     LATERAL (SELECT CASE WHEN s - floor(s) > 0.5::float8 THEN floor(s) + 1 ELSE floor(s) END AS c) b
$f$;

-- The searchable form of a text (SearchText::fold): Turkish letters plain, capitals, blanks
-- collapsed and trimmed.
CREATE FUNCTION katla(t TEXT) RETURNS TEXT
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$
SELECT btrim(regexp_replace(upper(translate(t, 'çÇğĞıİiöÖşŞüÜ', 'CCGGIIIOOSSUU') COLLATE "und-x-icu"),
                            '[[:space:]]+', ' ', 'g'), ' ')
$f$;

-- SQLite's instr and the one printf form the store uses ('%0Nd').
CREATE FUNCTION instr(haystack TEXT, needle TEXT) RETURNS BIGINT
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT strpos(haystack, needle)::bigint $f$;

CREATE FUNCTION printf(format TEXT, n BIGINT) RETURNS TEXT
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$
SELECT CASE WHEN format ~ '^%0[0-9]+d$' THEN
  CASE WHEN n < 0 THEN '-' ELSE '' END
  || lpad(abs(n)::text, greatest(length(abs(n)::text),
                                 substr(format, 3, length(format) - 3)::int - CASE WHEN n < 0 THEN 1 ELSE 0 END), '0')
ELSE NULL END
$f$;

-- SQLite's two-argument MAX and MIN: the larger (smaller) value, null when either is null.
CREATE FUNCTION max(a DOUBLE PRECISION, b DOUBLE PRECISION) RETURNS DOUBLE PRECISION
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT GREATEST(a, b) $f$;
CREATE FUNCTION min(a DOUBLE PRECISION, b DOUBLE PRECISION) RETURNS DOUBLE PRECISION
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$ SELECT LEAST(a, b) $f$;

-- The month of a day count ('YYYY-MM'), for reports by month.
CREATE FUNCTION ay(days DOUBLE PRECISION) RETURNS TEXT
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $f$
SELECT to_char(DATE '1899-12-30' + floor(days)::int, 'YYYY-MM')
$f$;

-- Key counters past the largest key of their tables, after rows were written with their keys.
CREATE FUNCTION parvela_anahtarlari_esitle() RETURNS void LANGUAGE plpgsql AS $f$
DECLARE r record;
BEGIN
  FOR r IN SELECT c.relname AS tablo, a.attname AS sutun,
                  pg_get_serial_sequence(quote_ident(c.relname), a.attname) AS sayac
           FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid
           WHERE c.relkind = 'r' AND c.relnamespace = current_schema()::regnamespace
             AND a.attnum > 0 AND NOT a.attisdropped
             AND pg_get_serial_sequence(quote_ident(c.relname), a.attname) IS NOT NULL
  LOOP
    EXECUTE format('SELECT setval(%L, COALESCE(MAX(%I), 0) + 1, false) FROM %I', r.sayac, r.sutun, r.tablo);
  END LOOP;
END
$f$;

CREATE TABLE ayar (anahtar TEXT PRIMARY KEY, deger TEXT NOT NULL);

CREATE TABLE satici (
  saticino BIGSERIAL PRIMARY KEY,
  adi TEXT NOT NULL,
  mail TEXT NOT NULL DEFAULT '',
  telefon TEXT NOT NULL DEFAULT ''
);

CREATE TABLE cari (
  carino BIGSERIAL PRIMARY KEY,
  carikod TEXT NOT NULL UNIQUE,
  cariadi TEXT NOT NULL,
  saticino BIGINT REFERENCES satici(saticino),
  ozelkod TEXT NOT NULL DEFAULT '', anagrup TEXT NOT NULL DEFAULT '', altgrup TEXT NOT NULL DEFAULT '',
  yetkili TEXT NOT NULL DEFAULT '', adres1 TEXT NOT NULL DEFAULT '', adres2 TEXT NOT NULL DEFAULT '',
  ilce TEXT NOT NULL DEFAULT '', il TEXT NOT NULL DEFAULT '', ulke TEXT NOT NULL DEFAULT 'TÜRKİYE',
  vergidairesi TEXT NOT NULL DEFAULT '', vergino TEXT NOT NULL DEFAULT '',
  tel1 TEXT NOT NULL DEFAULT '', tel2 TEXT NOT NULL DEFAULT '', fax1 TEXT NOT NULL DEFAULT '',
  fax2 TEXT NOT NULL DEFAULT '', gsm TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT '',
  vade BIGINT NOT NULL DEFAULT 30,
  indirim DOUBLE PRECISION NOT NULL DEFAULT 0 CHECK (indirim BETWEEN 0 AND 100),
  kod1 TEXT NOT NULL DEFAULT '', kod2 TEXT NOT NULL DEFAULT '', kod3 TEXT NOT NULL DEFAULT '',
  kod4 TEXT NOT NULL DEFAULT '', kod5 TEXT NOT NULL DEFAULT '',
  vadekontrolgun BIGINT NOT NULL DEFAULT 0, vadekontrolay BIGINT NOT NULL DEFAULT 0
);

CREATE TABLE kullanici (
  sirano BIGSERIAL PRIMARY KEY,
  adi TEXT NOT NULL UNIQUE,
  sifre TEXT NOT NULL,
  tip BIGINT NOT NULL CHECK (tip BETWEEN 0 AND 4),
  aktif BIGINT NOT NULL DEFAULT 1,
  carino BIGINT REFERENCES cari(carino),
  saticino BIGINT REFERENCES satici(saticino),
  mail TEXT NOT NULL DEFAULT ''
);

CREATE TABLE istasyon (
  bilgisayarid TEXT PRIMARY KEY,
  kullanici BIGINT NOT NULL REFERENCES kullanici(sirano),
  kayit DOUBLE PRECISION NOT NULL
);

CREATE TABLE stok (
  stokno BIGSERIAL PRIMARY KEY,
  barkod TEXT NOT NULL, finishkod TEXT NOT NULL, adi TEXT NOT NULL, digeradi TEXT NOT NULL DEFAULT '',
  oem1 TEXT NOT NULL DEFAULT '', oem2 TEXT NOT NULL DEFAULT '', oem3 TEXT NOT NULL DEFAULT '',
  oem4 TEXT NOT NULL DEFAULT '', oemno TEXT NOT NULL DEFAULT '', ureticikodu TEXT NOT NULL DEFAULT '',
  barkodno TEXT NOT NULL DEFAULT '', dpkod TEXT NOT NULL DEFAULT '', pkod TEXT NOT NULL DEFAULT '',
  birim TEXT NOT NULL DEFAULT 'ADET', marka TEXT NOT NULL DEFAULT '', model TEXT NOT NULL DEFAULT '',
  anagrup TEXT NOT NULL DEFAULT '', altgrup TEXT NOT NULL DEFAULT '', ozelkod TEXT NOT NULL DEFAULT '',
  kdv BIGINT NOT NULL DEFAULT 20,
  listefiyat DOUBLE PRECISION NOT NULL CHECK (listefiyat >= 0),
  kampfiyat DOUBLE PRECISION NOT NULL DEFAULT 0,
  yeni BIGINT NOT NULL DEFAULT 0,
  kampanya BIGINT NOT NULL DEFAULT 0,
  durum BIGINT NOT NULL DEFAULT 1 CHECK (durum BETWEEN 0 AND 5),
  kalan DOUBLE PRECISION NOT NULL DEFAULT 0,
  alinansiparis DOUBLE PRECISION NOT NULL DEFAULT 0,
  verilensiparis DOUBLE PRECISION NOT NULL DEFAULT 0,
  resim BIGINT NOT NULL DEFAULT 0,
  arama TEXT NOT NULL
);
CREATE INDEX stok_yeni ON stok(stokno) WHERE yeni = 1;
CREATE INDEX stok_kampanya ON stok(stokno) WHERE kampanya > 0;

-- Substring search over codes, names, brands and models (folded to plain capitals): a LIKE
-- '%word%' per word, answered from trigrams.
CREATE INDEX stok_ara ON stok USING gin (arama gin_trgm_ops);

CREATE TABLE teslim (id BIGSERIAL PRIMARY KEY, adi TEXT NOT NULL, sira BIGINT NOT NULL DEFAULT 0);
CREATE TABLE kargo_turu (id BIGSERIAL PRIMARY KEY, adi TEXT NOT NULL, sira BIGINT NOT NULL DEFAULT 0);
CREATE TABLE kargo_firma (
  sirano BIGSERIAL PRIMARY KEY,
  turid BIGINT NOT NULL REFERENCES kargo_turu(id),
  adi TEXT NOT NULL,
  uyari TEXT NOT NULL DEFAULT ''
);

CREATE TABLE sepet (
  sirano BIGSERIAL PRIMARY KEY,
  carino BIGINT NOT NULL REFERENCES cari(carino),
  stokno BIGINT NOT NULL REFERENCES stok(stokno),
  barkod TEXT NOT NULL DEFAULT '', stokadi TEXT NOT NULL DEFAULT '',
  miktar DOUBLE PRECISION NOT NULL CHECK (miktar > 0),
  kdv DOUBLE PRECISION NOT NULL CHECK (kdv >= 0),
  birimfiyat DOUBLE PRECISION NOT NULL CHECK (birimfiyat >= 0),
  indirim1 DOUBLE PRECISION NOT NULL DEFAULT 0 CHECK (indirim1 BETWEEN 0 AND 100),
  indirim2 DOUBLE PRECISION NOT NULL DEFAULT 0, indirim3 DOUBLE PRECISION NOT NULL DEFAULT 0,
  verenidno BIGINT NOT NULL DEFAULT 0,
  kampanya BIGINT NOT NULL DEFAULT 0,
  sec BIGINT NOT NULL DEFAULT 1,
  tarih DOUBLE PRECISION NOT NULL, saat TEXT NOT NULL,
  aciklama TEXT NOT NULL DEFAULT ''
);
CREATE INDEX sepet_cari ON sepet(carino);

-- durum: 1 alındı, 2 onaylandı, 3 görüldü, 4 parçalı hazırlandı, 5 hazırlandı, 6 sevk edildi
CREATE TABLE siparis (
  idno BIGSERIAL PRIMARY KEY,
  carino BIGINT NOT NULL REFERENCES cari(carino),
  tarih DOUBLE PRECISION NOT NULL, saat TEXT NOT NULL,
  teslimid BIGINT NOT NULL REFERENCES teslim(id),
  kargoid BIGINT NOT NULL REFERENCES kargo_turu(id),
  kargofirmaid BIGINT NOT NULL REFERENCES kargo_firma(sirano),
  durum BIGINT NOT NULL DEFAULT 1 CHECK (durum BETWEEN 1 AND 6),
  verenidno BIGINT NOT NULL DEFAULT 0,
  veren TEXT NOT NULL DEFAULT '',
  mesaj TEXT NOT NULL DEFAULT '',
  bizimmesaj TEXT NOT NULL DEFAULT '',
  saticinotu TEXT NOT NULL DEFAULT '',
  kur TEXT NOT NULL DEFAULT 'TL', kurtl DOUBLE PRECISION NOT NULL DEFAULT 1
);
CREATE INDEX siparis_cari ON siparis(carino, idno);

CREATE TABLE siparis_satir (
  sirano BIGSERIAL PRIMARY KEY,
  idno BIGINT NOT NULL REFERENCES siparis(idno) ON DELETE CASCADE,
  sepetsirano BIGINT NOT NULL DEFAULT 0,
  stokno BIGINT NOT NULL REFERENCES stok(stokno),
  barkod TEXT NOT NULL DEFAULT '', stokadi TEXT NOT NULL DEFAULT '',
  miktar DOUBLE PRECISION NOT NULL CHECK (miktar > 0),
  kdv DOUBLE PRECISION NOT NULL,
  birimfiyat DOUBLE PRECISION NOT NULL CHECK (birimfiyat >= 0),
  ilkfiyat DOUBLE PRECISION NOT NULL,
  indirim1 DOUBLE PRECISION NOT NULL DEFAULT 0 CHECK (indirim1 BETWEEN 0 AND 100),
  indirim2 DOUBLE PRECISION NOT NULL DEFAULT 0, indirim3 DOUBLE PRECISION NOT NULL DEFAULT 0,
  teslimedilen DOUBLE PRECISION NOT NULL DEFAULT 0 CHECK (teslimedilen >= 0),
  bakiye DOUBLE PRECISION NOT NULL CHECK (bakiye >= 0),
  verenidno BIGINT NOT NULL DEFAULT 0, veren TEXT NOT NULL DEFAULT '',
  tarih DOUBLE PRECISION NOT NULL, saat TEXT NOT NULL,
  aciklama TEXT NOT NULL DEFAULT ''
);
CREATE INDEX siparis_satir_siparis ON siparis_satir(idno);
CREATE INDEX siparis_satir_acik ON siparis_satir(idno) WHERE bakiye > 0;

CREATE TABLE fatura (
  idno BIGSERIAL PRIMARY KEY,
  carino BIGINT NOT NULL REFERENCES cari(carino),
  evrakno TEXT NOT NULL, tarih DOUBLE PRECISION NOT NULL, saat TEXT NOT NULL,
  turadi TEXT NOT NULL,
  iade BIGINT NOT NULL DEFAULT 0,
  vade BIGINT NOT NULL DEFAULT 30,
  saticiadi TEXT NOT NULL DEFAULT '',
  siparisidno BIGINT REFERENCES siparis(idno),
  irsaliyeno TEXT NOT NULL DEFAULT '', irsaliyetarihi DOUBLE PRECISION,
  aciklama TEXT NOT NULL DEFAULT ''
);
CREATE INDEX fatura_cari ON fatura(carino);

CREATE TABLE fatura_satir (
  sirano BIGSERIAL PRIMARY KEY,
  idno BIGINT NOT NULL REFERENCES fatura(idno) ON DELETE CASCADE,
  stokno BIGINT NOT NULL REFERENCES stok(stokno),
  miktar DOUBLE PRECISION NOT NULL,
  birimfiyat DOUBLE PRECISION NOT NULL,
  indirim1 DOUBLE PRECISION NOT NULL DEFAULT 0, indirim2 DOUBLE PRECISION NOT NULL DEFAULT 0,
  kdv DOUBLE PRECISION NOT NULL DEFAULT 20,
  aciklama TEXT NOT NULL DEFAULT ''
);
CREATE INDEX fatura_satir_fatura ON fatura_satir(idno);

-- turadi: 'Tahsilat' (money received) or 'Tediye' (money paid back)
CREATE TABLE tahsilat (
  idno BIGSERIAL PRIMARY KEY,
  carino BIGINT NOT NULL REFERENCES cari(carino),
  tarih DOUBLE PRECISION NOT NULL, saat TEXT NOT NULL,
  turadi TEXT NOT NULL, cins TEXT NOT NULL, evrakno TEXT NOT NULL,
  vade DOUBLE PRECISION NOT NULL,
  tutar DOUBLE PRECISION NOT NULL CHECK (tutar > 0),
  aciklama TEXT NOT NULL DEFAULT '', ref TEXT NOT NULL DEFAULT ''
);
CREATE INDEX tahsilat_cari ON tahsilat(carino);

CREATE TABLE sanalpos (
  sirano BIGSERIAL PRIMARY KEY,
  tahsilatidno BIGINT NOT NULL UNIQUE REFERENCES tahsilat(idno),
  kartsahibi TEXT NOT NULL, kartno TEXT NOT NULL, banka TEXT NOT NULL,
  taksit BIGINT NOT NULL DEFAULT 1, onaykodu TEXT NOT NULL
);

CREATE TABLE dosya (
  sirano BIGSERIAL PRIMARY KEY,
  aciklama TEXT NOT NULL, dosyaadi TEXT NOT NULL,
  icerik BYTEA NOT NULL, tarih DOUBLE PRECISION NOT NULL
);

-- tur: 1 opening advert, 2 announcement
CREATE TABLE acilis_ekrani (
  sirano BIGSERIAL PRIMARY KEY,
  tur BIGINT NOT NULL CHECK (tur IN (1, 2)),
  sira BIGINT NOT NULL,
  baslik TEXT NOT NULL, arama TEXT NOT NULL DEFAULT '',
  resim BYTEA
);

CREATE TABLE kayan_yazi (sirano BIGSERIAL PRIMARY KEY, sira BIGINT NOT NULL, metin TEXT NOT NULL);

-- Requests and mails the client sends; kept here, never delivered anywhere.
CREATE TABLE giden_kutusu (
  sirano BIGSERIAL PRIMARY KEY,
  tarih DOUBLE PRECISION NOT NULL,
  tur TEXT NOT NULL, bilgisayarid TEXT NOT NULL, konu TEXT NOT NULL,
  alanlar TEXT NOT NULL
);

-- Sessions and sign-in failures, shared by every server process on the database (times in
-- milliseconds since 1970; anahtar of a session is the digest of its secret).
CREATE TABLE oturum (
  anahtar BYTEA PRIMARY KEY,
  kullanici BIGINT NOT NULL,
  bilgisayarid TEXT NOT NULL,
  acilis BIGINT NOT NULL,
  son BIGINT NOT NULL
);
CREATE INDEX oturum_kullanici ON oturum(kullanici);
CREATE INDEX oturum_son ON oturum(son);
CREATE TABLE giris_hatasi (
  tur BIGINT NOT NULL,
  anahtar TEXT NOT NULL,
  sayi BIGINT NOT NULL,
  son BIGINT NOT NULL,
  PRIMARY KEY (tur, anahtar)
);

CREATE TABLE oturum_olayi (
  sirano BIGSERIAL PRIMARY KEY,
  tarih DOUBLE PRECISION NOT NULL, tur TEXT NOT NULL,
  kullanici BIGINT NOT NULL, bilgisayarid TEXT NOT NULL
);

-- One basket line with its amounts: net unit price as the add-to-basket dialog shows it,
-- discount amount from the gross amount, VAT on the net amount.
CREATE VIEW sepet_satiri AS
WITH h AS (
  SELECT b.*, YUVARLA(b.miktar * b.birimfiyat) AS tutar FROM sepet b
), t AS (
  SELECT h.*,
         h.tutar - YUVARLA(h.tutar * (1 - h.indirim1 / 100.0) * (1 - h.indirim2 / 100.0) * (1 - h.indirim3 / 100.0)) AS indirimtutar
  FROM h
)
SELECT t.sec AS SEC, t.tarih AS VERILISTARIHI, t.sirano AS SIRANO, 0 AS SIPARISNO, t.carino AS CARINO,
       t.tarih AS TARIH, 0 AS AKTAR, t.stokno AS STOKNO, t.barkod AS BARKOD, s.finishkod AS FINISHKOD,
       s.oemno AS OEMNO, t.stokadi AS STOKADI, t.miktar AS MIKTAR, t.birimfiyat AS BIRIMFIYAT, t.tutar AS TUTAR,
       t.indirim1 AS INDIRIMORANI1, t.indirim2 AS INDIRIMORANI2, t.indirim3 AS INDIRIMORANI3,
       t.indirimtutar AS INDIRIMTUTAR,
       t.birimfiyat - YUVARLA(t.birimfiyat * t.indirim1 / 100.0) AS NETBIRIMFIYAT,
       t.kdv AS KDV, YUVARLA((t.tutar - t.indirimtutar) * t.kdv / 100.0) AS VERGITUTARI,
       t.tutar - t.indirimtutar AS NETTUTAR, 'TL' AS KUR, 1.0 AS KURTL, t.verenidno AS VERENIDNO, t.saat AS SAAT,
       0 AS TESLIMID, 0 AS KARGOID, t.aciklama AS ACIKLAMA, 0 AS IDNO, t.verenidno AS VERENSIRANO,
       COALESCE(u.adi, '') AS VEREN, c.carikod AS CARIKOD, c.cariadi AS CARIADI,
       s.oem1 AS OEM1, s.oem2 AS OEM2, s.oem3 AS OEM3, s.oem4 AS OEM4, s.stokno AS STOK_STOKNO,
       s.ureticikodu AS URETICIKODU, s.digeradi AS DIGERADI, s.dpkod AS DPKOD, s.marka AS MARKA, s.model AS MODEL,
       s.anagrup AS ANAGRUP, s.ozelkod AS OZELKOD, s.pkod AS PKOD, s.durum AS DURUM, s.kalan AS KALAN
FROM t
JOIN stok s ON s.stokno = t.stokno
JOIN cari c ON c.carino = t.carino
LEFT JOIN kullanici u ON u.sirano = t.verenidno;

-- One order line with its amounts, its order's data and the open quantity (KALAN).
CREATE VIEW siparis_satiri AS
WITH h AS (
  SELECT l.*, YUVARLA(l.miktar * l.birimfiyat) AS tutar FROM siparis_satir l
), t AS (
  SELECT h.*,
         h.tutar - YUVARLA(h.tutar * (1 - h.indirim1 / 100.0) * (1 - h.indirim2 / 100.0) * (1 - h.indirim3 / 100.0)) AS indirimtutar
  FROM h
)
SELECT o.tarih AS VERILISTARIHI, t.sepetsirano AS SIRANO, o.idno AS SIPARISNO, o.carino AS CARINO,
       t.tarih AS TARIH, CASE WHEN o.durum > 1 THEN 1 ELSE 0 END AS AKTAR, t.stokno AS STOKNO,
       t.barkod AS BARKOD, s.finishkod AS FINISHKOD, s.oemno AS OEMNO, t.stokadi AS STOKADI,
       t.miktar AS MIKTAR, t.birimfiyat AS BIRIMFIYAT, t.ilkfiyat AS ILKFIYAT, t.tutar AS TUTAR,
       t.indirim1 AS INDIRIMORANI1, t.indirim2 AS INDIRIMORANI2, t.indirim3 AS INDIRIMORANI3,
       t.indirimtutar AS INDIRIMTUTAR,
       t.birimfiyat - YUVARLA(t.birimfiyat * t.indirim1 / 100.0) AS NETBIRIMFIYAT,
       t.kdv AS KDV, YUVARLA((t.tutar - t.indirimtutar) * t.kdv / 100.0) AS VERGITUTARI,
       t.tutar - t.indirimtutar AS NETTUTAR, o.kur AS KUR, o.kurtl AS KURTL, t.verenidno AS VERENIDNO,
       o.teslimid AS TESLIMID, o.kargoid AS KARGOID, o.idno AS IDNO, t.verenidno AS VERENSIRANO,
       s.stokno AS STOK_STOKNO, s.ureticikodu AS URETICIKODU, t.saat AS SAAT, t.aciklama AS ACIKLAMA,
       t.veren AS VEREN, c.carikod AS CARIKOD, c.cariadi AS CARIADI,
       s.oem1 AS OEM1, s.oem2 AS OEM2, s.oem3 AS OEM3, s.oem4 AS OEM4, s.digeradi AS DIGERADI,
       s.dpkod AS DPKOD, s.pkod AS PKOD, s.marka AS MARKA, s.model AS MODEL, s.anagrup AS ANAGRUP,
       s.ozelkod AS OZELKOD, d.adi AS TESLIM, k.adi AS KARGO, t.teslimedilen AS TESLIMEDILEN,
       t.bakiye AS KALAN, t.sirano AS STOKHAR_NO, s.kalan AS ELDEKI, s.durum AS DURUM,
       s.alinansiparis AS ALINANSIPARIS, s.verilensiparis AS VERILENSIPARIS
FROM t
JOIN siparis o ON o.idno = t.idno
JOIN stok s ON s.stokno = t.stokno
JOIN cari c ON c.carino = o.carino
JOIN teslim d ON d.id = o.teslimid
JOIN kargo_turu k ON k.id = o.kargoid;

-- One invoice line with its amounts.
CREATE VIEW fatura_satiri AS
WITH h AS (
  SELECT l.*, YUVARLA(l.miktar * l.birimfiyat) AS tutar FROM fatura_satir l
), t AS (
  SELECT h.*, YUVARLA(h.tutar * (1 - h.indirim1 / 100.0) * (1 - h.indirim2 / 100.0)) AS net FROM h
)
SELECT t.idno AS IDNO, t.sirano AS SATIRNO, t.stokno AS STOKNO, t.miktar AS MIKTAR, t.birimfiyat AS BIRIMFIYAT,
       t.indirim1 AS INDIRIM1, t.indirim2 AS INDIRIM2, t.kdv AS KDV, t.tutar AS TUTAR, t.tutar - t.net AS INDIRIM,
       t.net AS NET, YUVARLA(t.net * t.kdv / 100.0) AS VERGI, t.aciklama AS ACIKLAMA
FROM t;

CREATE VIEW fatura_toplami AS
SELECT IDNO, YUVARLA(SUM(TUTAR)) AS TOPLAM, YUVARLA(SUM(INDIRIM)) AS TOPLAMINDIRIM, YUVARLA(SUM(NET)) AS MATRAH,
       YUVARLA(SUM(VERGI)) AS KDVTUTAR, YUVARLA(SUM(NET) + SUM(VERGI)) AS KDVDAHIL
FROM fatura_satiri GROUP BY IDNO;

-- The account statement: invoices as debit (returns as credit), collections as credit
-- (payments back to the customer as debit). BAKIYE and D are filled by the client.
CREATE VIEW cari_ekstre AS
SELECT f.carino AS CARINO, f.tarih AS TARIH, f.turadi AS TURADI, f.evrakno AS EVRAK,
       CASE WHEN f.iade <> 0 THEN 0.0 ELSE COALESCE(t.KDVDAHIL, 0.0) END AS BORC,
       CASE WHEN f.iade <> 0 THEN COALESCE(t.KDVDAHIL, 0.0) ELSE 0.0 END AS ALACAK,
       'TL' AS KUR, 0.0 AS BAKIYE, ' ' AS D, f.idno AS IDNO, f.aciklama AS ACIKLAMA,
       f.tarih + f.vade AS VADE, 1 AS SIRA
FROM fatura f LEFT JOIN fatura_toplami t ON t.IDNO = f.idno
UNION ALL
SELECT h.carino, h.tarih, h.turadi, h.evrakno,
       CASE WHEN h.turadi = 'Tediye' THEN h.tutar ELSE 0.0 END,
       CASE WHEN h.turadi = 'Tediye' THEN 0.0 ELSE h.tutar END,
       'TL', 0.0, ' ', h.idno, h.aciklama, h.vade, 2
FROM tahsilat h;

CREATE VIEW cari_bakiye AS
SELECT c.carino AS CARINO, YUVARLA(COALESCE(SUM(e.BORC), 0)) AS BORC, YUVARLA(COALESCE(SUM(e.ALACAK), 0)) AS ALACAK,
       YUVARLA(COALESCE(SUM(e.BORC), 0) - COALESCE(SUM(e.ALACAK), 0)) AS BAKIYE
FROM cari c LEFT JOIN cari_ekstre e ON e.CARINO = c.carino
GROUP BY c.carino;

INSERT INTO ayar (anahtar, deger) VALUES ('surum', '27');
)SQL";
