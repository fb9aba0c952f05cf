// Version 2 of the order store: an order keeps the key its client sent with it, so a repeat of
// the same submission (after a lost answer) finds the first order instead of making a second.
// Keys are the client's own and only unique within one customer; orders made before keys
// existed, and the demo history, have none.

extern const char *const schemaV2 = R"SQL(
ALTER TABLE siparis ADD COLUMN anahtar TEXT;
CREATE UNIQUE INDEX siparis_anahtar ON siparis(carino, anahtar) WHERE anahtar IS NOT NULL;
)SQL";
