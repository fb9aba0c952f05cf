#include "StockSearch.h"

#include "Checks.h"
#include "MethodContext.h"
#include "ResultColumns.h"
#include "SearchText.h"
#include "StockPricing.h"
#include "StockSample.h"
#include "StockTextFilter.h"
#include "StoreDb.h"

#include <algorithm>
#include <optional>

using namespace ColumnType;

const ResultColumns &StockSearch::columns()
{
    static const ResultColumns columns{
        {"DURUM", I, "q.durum"},
        {"OEM1", T, "q.oem1"},
        {"OEM2", T, "q.oem2"},
        {"OEM3", T, "q.oem3"},
        {"BARKOD", T, "q.barkod"},
        {"FINISHKOD", T, "q.finishkod"},
        {"ADI", T, "q.adi"},
        {"OEM4", T, "q.oem4"},
        {"STOK_STOKNO", I, "q.stokno"},
        {"URETICIKODU", T, "q.ureticikodu"},
        {"RESIM", I, "q.resim"},
        {"BARKOD_BARKODNO", T, "q.barkodno"},
        {"DIGERADI", T, "q.digeradi"},
        {"DPKOD", T, "q.dpkod"},
        {"OEMNO", T, "q.oemno"},
        {"BIRIM", T, "q.birim"},
        {"MARKA", T, "q.marka"},
        {"MODEL", T, "q.model"},
        {"ANAGRUP", T, "q.anagrup"},
        {"OZELKOD", T, "q.ozelkod"},
        {"KALAN", D, "q.kalan"},
        {"PKOD", T, "q.pkod"},
        {"KDV", I, "q.kdv"},
        {"ALINANSIPARIS", D, "q.alinansiparis"},
        {"VERILENSIPARIS", D, "q.verilensiparis"},
        {"LISTEFIYAT1", D, "q.listefiyat"},
        {"KAMPFIYAT", D, "q.kampfiyat"},
        {"FIYAT", D, "q.fiyat"},
        {"Y", I, "q.yeni"},
        {"K", I, "q.kampanya"},
        {"INDIRIM", D, "q.ind"},
        {"NETFIYAT", D, StockPricing::netPrice},
        {"KDVDAHIL", D, StockPricing::vatIncluded},
    };
    return columns;
}

namespace {
// Most spellings one mistyped word is widened to; more only slow the index down.
constexpr int maxCorrections = 8;

// Searches of at most this many words keep their statements on the connection. A text's shape
// (how many words, which are short, whether it reads as a code) picks the statement, so the
// bound keeps what a client can make a connection hold small (62 statements at most).
constexpr int maxKeptWords = 4;

// The items before stock number `bound` (or from it on) on PostgreSQL. The trigram index keeps
// with each text the slice of the catalogue its item lies in (schema version 5, the same
// expression), so the slice narrows the index's answer; the stock number then cuts exactly.
QByteArray stockPart(const QByteArray &bound, bool before)
{
    const QByteArray slice = " / 16384";
    return "s.stokno" + QByteArray(before ? " < " : " >= ") + bound + " AND s.stokno" + slice
           + (before ? " <= " : " >= ") + bound + slice;
}

// The statement of one stock search, with the texts it binds from ?3 on.
class SearchFilter
{
public:
    // Every word must occur in the item's codes, names, brand or model (one of its spellings, when
    // a word has several); StockTextFilter matches them on either engine. SQLite reads its
    // full-text table itself, in stock-number order, so a wide answer is never sorted. Items with
    // `code` (SearchText::code form; empty for none) among their codes come too, and first.
    // `limit`: the rows the search answers at most.
    SearchFilter(StoreDb &db, const QList<QStringList> &words, const QString &code, int limit)
        : m_engine(db.engine())
        , m_text(db, words, "s", 3,
                 m_engine == StoreEngine::Sqlite ? StockTextFilter::FullText::Apart
                                                 : StockTextFilter::FullText::InCondition)
        , m_code(code)
    {
        // PostgreSQL reads every candidate of its trigram index before it knows the first rows;
        // where the sample shows them early in the catalogue, that part is asked for first.
        if (m_code.isEmpty() && db.stockSample())
            m_firstRowsBelow = db.stockSample()->firstRowsBelow(db, words, limit);
    }

    // The first rows, at most the limit bound at ?2; code items first, then by stock number.
    StoreStatement statement(StoreDb &db, StockPricing::Statement kind) const
    {
        const QByteArray codeItems =
            "(SELECT stokno FROM stok_kod WHERE kod = ?" + QByteArray::number(m_text.nextPosition()) + ")";
        if (!m_text.fullTextQuery().isEmpty()) {
            StockPricing::Source text{"f.rowid", "stok_ara f JOIN stok s ON s.stokno = f.rowid",
                                      "f.stok_ara MATCH " + m_text.fullTextQuery() + m_text.condition()};
            if (m_code.isEmpty())
                return StockPricing::firstRowsInTurn(db, StockSearch::columns(), {text}, "?2", kind);
            text.filter += " AND s.stokno NOT IN " + codeItems;
            return StockPricing::firstRowsInTurn(db, StockSearch::columns(),
                                                 {{"s.stokno", "stok s", "s.stokno IN " + codeItems}, text}, "?2",
                                                 kind);
        }
        const QByteArray words = "1 = 1" + m_text.condition();
        if (m_firstRowsBelow) {
            const QByteArray bound = "?" + QByteArray::number(m_text.nextPosition());
            return StockPricing::firstRowsInTurn(db, StockSearch::columns(),
                                                 {{"s.stokno", "stok s", stockPart(bound, true) + " AND " + words},
                                                  {"s.stokno", "stok s", stockPart(bound, false) + " AND " + words}},
                                                 "?2", kind);
        }
        if (m_code.isEmpty())
            return StockPricing::firstRows(db, StockSearch::columns(), words, {"s.stokno", "q.stokno", "?2"}, kind);
        // PostgreSQL ORs a key array with the text index (two bitmap scans); a subquery there
        // would be tried against every item of the catalogue.
        const auto isCodeItem = [&](const char *stokno) {
            return m_engine == StoreEngine::Postgres ? stokno + QByteArray(" = ANY(ARRAY") + codeItems + ")"
                                                     : stokno + QByteArray(" IN ") + codeItems;
        };
        return StockPricing::firstRows(db, StockSearch::columns(), "(" + isCodeItem("s.stokno") + " OR (" + words + "))",
                                       {"NOT " + isCodeItem("s.stokno") + ", s.stokno",
                                        "NOT " + isCodeItem("q.stokno") + ", q.stokno", "?2"},
                                       kind);
    }

    void bind(StoreStatement &statement) const
    {
        m_text.bind(statement);
        if (!m_code.isEmpty())
            statement.bind(m_text.nextPosition(), m_code);
        if (m_firstRowsBelow)
            statement.bind(m_text.nextPosition(), *m_firstRowsBelow);
    }

private:
    StoreEngine m_engine;
    StockTextFilter m_text;
    QString m_code;
    std::optional<qint64> m_firstRowsBelow; // PostgreSQL: the stock number the first part ends before
};

bool plainWord(const QString &word)
{
    return std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
}

// The words of names and brands one edit away from `word`, for a word of four letters or more
// that finds nothing on its own; empty when there is none or the word needs no correction.
QStringList corrections(StoreDb &db, const QString &word)
{
    if (word.size() < 4 || !plainWord(word) || StockTextFilter::anyItemHas(db, word))
        return {};
    StoreStatement q = db.cached("SELECT kelime FROM stok_kelime WHERE uzunluk BETWEEN ? AND ? ORDER BY kelime");
    q.bindAll(int(word.size()) - 1, int(word.size()) + 1);
    QStringList found;
    while (q.step() && found.size() < maxCorrections) {
        const QString candidate = q.text(0);
        if (plainWord(candidate) && SearchText::withinOneEdit(word, candidate))
            found.append(candidate);
    }
    return found;
}

bool someItemHasCode(StoreDb &db, const QString &code)
{
    StoreStatement q = db.cached("SELECT 1 FROM stok_kod WHERE kod = ? LIMIT 1");
    q.bind(1, code);
    return q.step();
}

// The search's statement, stepped onto its first row; false in `found` when there is none. On
// SQLite a search as typed of few words keeps its statement on the connection; a longer one, one
// widened by corrections, or one on PostgreSQL is prepared for once.
StoreStatement runSearch(StoreDb &db, const ServerSettings &settings, double discount, const QList<QStringList> &words,
                         const QString &code, bool &found)
{
    const SearchFilter filter(db, words, code, settings.searchLimit);
    const bool asTyped = std::all_of(words.begin(), words.end(), [](const QStringList &w) { return w.size() == 1; });
    // Its rows are read after the call has ended. A kept statement belongs to its connection, and
    // on PostgreSQL the connection then goes back to the pool, which may close it; so only on
    // SQLite, whose connection stays with the thread until the statement is done.
    const bool keep = asTyped && words.size() <= maxKeptWords && db.engine() == StoreEngine::Sqlite;
    StoreStatement q = filter.statement(db, keep ? StockPricing::Statement::Kept : StockPricing::Statement::Once);
    q.bind(1, discount).bind(2, settings.searchLimit);
    filter.bind(q);
    found = q.step();
    return q;
}

} // namespace

StoreStatement StockSearch::run(StoreDb &db, const ServerSettings &settings, double discount, const QString &text,
                                bool &found)
{
    QString code = SearchText::looksLikeCode(text) ? SearchText::code(text) : QString();
    // On SQLite a code no item has is left out: the text alone is a simpler statement. PostgreSQL
    // keeps it: there the code's part holds the planner to the trigram index, where the text alone
    // has it read a rare word made of common trigrams (a barcode's first digits) by walking the
    // whole catalogue in stock-number order (0.4 s instead of 35 ms on 500,000 items).
    if (!code.isEmpty() && db.engine() == StoreEngine::Sqlite && !someItemHasCode(db, code))
        code.clear();
    QList<QStringList> words;
    for (const QString &word : Checks::searchWords(text, settings.searchWords))
        words.append(QStringList{word});
    std::optional<StoreStatement> q;
    q.emplace(runSearch(db, settings, discount, words, code, found));
    if (!found) {
        bool corrected = false;
        for (QStringList &spellings : words) {
            if (QStringList others = corrections(db, spellings.first()); !others.isEmpty()) {
                spellings = others;
                corrected = true;
            }
        }
        if (corrected)
            q.emplace(runSearch(db, settings, discount, words, code, found));
    }
    return std::move(*q);
}
