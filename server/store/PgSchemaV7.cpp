// Version 7 of the order store on PostgreSQL: the stock search stays quick while orders come in.
//  - An order changes its items' ordered quantities. A full page makes such an update write a new
//    row version elsewhere and enter it into every index: the trigram index took a hundred
//    entries or more per item into its pending list. Each page now keeps a tenth free, so the
//    update stays on its page and touches no index (none holds the quantities). The table takes
//    a ninth more room for it, and a search that reads every item a ninth more pages.
//  - The trigram index takes new entries at once instead of gathering them in a pending list,
//    which every search read through whole: up to 4 MB, 170 ms a search over 500,000 items.
//    Entering them at once costs the writer (a new item, a changed name), and no reader.
// Pages already full keep their rows until they move; the list gathered so far is emptied here.
// SQLite has nothing to do in version 7.

extern const char *const pgSchemaV7 = R"SQL(
ALTER TABLE stok SET (fillfactor = 90);
ALTER INDEX stok_ara SET (fastupdate = off);
SELECT gin_clean_pending_list('stok_ara'::regclass);
)SQL";
