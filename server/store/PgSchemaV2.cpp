// Version 2 of the order store on PostgreSQL (as SchemaV2.cpp): an order keeps the key its
// client sent with it, unique within one customer.

extern const char *const pgSchemaV2 = R"SQL(
ALTER TABLE siparis ADD COLUMN anahtar TEXT;
CREATE UNIQUE INDEX siparis_anahtar ON siparis(carino, anahtar) WHERE anahtar IS NOT NULL;
)SQL";
