// Version 5 of the order store on PostgreSQL: the trigram index of the search text also keeps
// each item's slice of the catalogue (its stock number divided by 16,384), so a wide search can
// ask for the candidates of the first slices only. Candidates come out of the index in no order,
// and every one is read before the first rows in stock-number order are known: for a word that
// 25,000 items hold, 25,000 reads where 5,000 were wanted. A search that leaves out the slice is
// answered as before. The index keeps its name; SQLite has nothing to do in version 5.

extern const char *const pgSchemaV5 = R"SQL(
CREATE EXTENSION IF NOT EXISTS btree_gin;
CREATE INDEX stok_ara_dilimli ON stok USING gin ((stokno / 16384), arama gin_trgm_ops);
DROP INDEX stok_ara;
ALTER INDEX stok_ara_dilimli RENAME TO stok_ara;
)SQL";
