// Stock search, new and campaign products, stock pictures.

#include "Caller.h"
#include "Checks.h"
#include "MethodAreas.h"
#include "MethodContext.h"
#include "MethodRegistry.h"
#include "ResultColumns.h"
#include "SearchText.h"
#include "ServerCall.h"
#include "StoreDb.h"
#include "StockPicture.h"
#include "StockPricing.h"
#include "StockTextFilter.h"
#include "Store.h"

#include <algorithm>
#include <optional>

namespace {
using namespace ColumnType;
using VT = ValueType;

const ResultColumns &stockColumns()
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
        {"NETFIYAT", D, "q.net"},
        {"KDVDAHIL", D, StockPricing::vatIncluded},
    };
    return columns;
}

// The campaign list names the former list price ESKIFIYAT; FIYAT is the campaign price.
const ResultColumns &campaignColumns()
{
    static const ResultColumns columns(stockColumns(), {{"ESKIFIYAT", D, "q.listefiyat"}});
    return columns;
}

// Most spellings one mistyped word is widened to; more only slow the index down.
constexpr int maxCorrections = 8;

// Searches of at most this many words keep their statements on the connection. A text's shape
// (how many words, which are short, whether it reads as a code) picks the statement, so the
// bound keeps what a client can make a connection hold small (62 statements at most).
constexpr int maxKeptWords = 4;

// The conditions of one stock search on stok `s`, with the texts they bind from ?3 on.
class SearchFilter
{
public:
    // Every word must occur in the item's codes, names, brand or model (one of its spellings, when
    // a word has several); StockTextFilter matches them on either engine.
    SearchFilter(StoreDb &db, const QList<QStringList> &words)
        : m_engine(db.engine())
        , m_text(db, words, "s", 3)
        , m_sql("1 = 1" + m_text.condition())
    {
    }

    // Items with `code` among their codes (SearchText::code form) come too, and first.
    void addCode(const QString &code)
    {
        m_code = code;
        const QByteArray codeItems =
            "(SELECT stokno FROM stok_kod WHERE kod = ?" + QByteArray::number(m_text.nextPosition()) + ")";
        // PostgreSQL ORs a key array with the text index (two bitmap scans); a subquery there
        // would be tried against every item of the catalogue.
        const auto isCodeItem = [&](const char *stokno) {
            return m_engine == StoreEngine::Postgres ? stokno + QByteArray(" = ANY(ARRAY") + codeItems + ")"
                                                     : stokno + QByteArray(" IN ") + codeItems;
        };
        m_sql = "(" + isCodeItem("s.stokno") + " OR (" + m_sql + "))";
        m_order = "NOT " + isCodeItem("s.stokno") + ", s.stokno";
        m_tail = "ORDER BY NOT " + isCodeItem("q.stokno") + ", q.stokno";
    }

    QByteArray where() const { return m_sql + " ORDER BY " + m_order + " LIMIT ?2"; }
    const QByteArray &tail() const { return m_tail; }
    void bind(StoreStatement &statement) const
    {
        m_text.bind(statement);
        if (!m_code.isEmpty())
            statement.bind(m_text.nextPosition(), m_code);
    }

private:
    StoreEngine m_engine;
    StockTextFilter m_text;
    QByteArray m_sql;
    QByteArray m_order = "s.stokno";
    QByteArray m_tail = "ORDER BY q.stokno";
    QString m_code;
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

// The search's statement, stepped onto its first row; false in `found` when there is none. A
// search as typed of few words keeps its statement on the connection; a longer one, or one
// widened by corrections, is prepared for once.
StoreStatement runSearch(StoreDb &db, const ServerSettings &settings, double discount, const QList<QStringList> &words,
                         const QString &code, bool &found)
{
    SearchFilter filter(db, words);
    if (!code.isEmpty())
        filter.addCode(code);
    const bool asTyped = std::all_of(words.begin(), words.end(), [](const QStringList &w) { return w.size() == 1; });
    const bool keep = asTyped && words.size() <= maxKeptWords;
    StoreStatement q = StockPricing::query(db, stockColumns(), filter.where(), filter.tail(),
                                           keep ? StockPricing::Statement::Kept : StockPricing::Statement::Once);
    q.bind(1, discount).bind(2, settings.searchLimit);
    filter.bind(q);
    found = q.step();
    return q;
}

// Every word must occur in the item's codes, names, brand or model. A text that reads as a code
// also finds the items with that code however it is written (blanks, dashes, dots, slashes),
// listed first. A search that finds nothing is tried once more with each mistyped word widened
// to the words of names and brands one edit away from it; words with digits are never
// corrected (a code one digit off is another part).
void stokAraKorven(MethodContext &ctx, ServerCall &c)
{
    const TSonucBilgisi record = Checks::login(c, 1);
    StoreDb &db = ctx.store.db();
    const Caller caller = Caller::of(db, c);
    const int carino = caller.customerOrNone(db, record);
    const double discount = StockPricing::customerDiscount(db, carino);

    const QString text = c.text(0);
    const QString code = SearchText::looksLikeCode(text) ? SearchText::code(text) : QString();
    QList<QStringList> words;
    for (const QString &word : Checks::searchWords(text, ctx.settings.searchWords))
        words.append(QStringList{word});
    bool found = false;
    std::optional<StoreStatement> q;
    q.emplace(runSearch(db, ctx.settings, discount, words, code, found));
    if (!found) {
        bool corrected = false;
        for (QStringList &spellings : words) {
            if (QStringList others = corrections(db, spellings.first()); !others.isEmpty()) {
                spellings = others;
                corrected = true;
            }
        }
        if (corrected) {
            q.reset(); // the widened search may take the same kept statement
            q.emplace(runSearch(db, ctx.settings, discount, words, code, found));
        }
    }
    // A wide search answers thousands of rows: the first are sent while the query still steps.
    c.streamResultSet(stockColumns().descs(), stockColumns().stream(std::move(*q), found));
}

// The customer's discount, for a customer the caller may act for (0: no customer, no discount).
double allowedDiscount(StoreDb &db, const ServerCall &c, int carino)
{
    const Caller caller = Caller::of(db, c);
    if (carino != 0)
        caller.requireCustomer(db, carino);
    return StockPricing::customerDiscount(db, carino);
}

void yenilerVer(MethodContext &ctx, ServerCall &c)
{
    StoreDb &db = ctx.store.db();
    const double discount = allowedDiscount(db, c, c.int32(0));
    StoreStatement q = StockPricing::query(db, stockColumns(), "s.yeni = 1", "ORDER BY q.stokno DESC");
    q.bind(1, discount);
    c.setResultSet(stockColumns().read(q));
}

void kampanyaliVer(MethodContext &ctx, ServerCall &c)
{
    StoreDb &db = ctx.store.db();
    const double discount = allowedDiscount(db, c, c.int32(0));
    StoreStatement q = StockPricing::query(db, campaignColumns(), "s.kampanya > 0", "ORDER BY q.anagrup, q.adi, q.stokno");
    q.bind(1, discount);
    c.setResultSet(campaignColumns().read(q));
}

void resimVer5(MethodContext &ctx, ServerCall &c)
{
    StoreDb &db = ctx.store.db();
    Caller::of(db, c);
    StoreStatement q = db.cached("SELECT resim, stokno, adi, marka, model, finishkod, anagrup FROM stok WHERE stokno = ?");
    q.bind(1, c.int32(0));
    if (!q.step())
        Checks::fail(QStringLiteral("Stok bulunamadı (stok no %1)").arg(c.int32(0)));
    QByteArray jpeg;
    if (q.int32(0) != 0)
        jpeg = StockPicture::jpeg({q.int32(1), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6)});
    c.setOut(1, Value::int64(jpeg.size()));
    c.setStream(jpeg);
}

} // namespace

void addStockMethods(MethodRegistry &registry, MethodContext &ctx)
{
    registry.add(QStringLiteral("StokAraKorven"), {inParam("kod", VT::Text), inParam("bilgi", VT::Object)},
                 VT::ResultSet, [&ctx](ServerCall &c) { stokAraKorven(ctx, c); });
    registry.add(QStringLiteral("YenilerVer"), {inParam("carino", VT::Int32)}, VT::ResultSet,
                 [&ctx](ServerCall &c) { yenilerVer(ctx, c); });
    registry.add(QStringLiteral("KampanyaliVer"), {inParam("cario", VT::Int32), inParam("satici", VT::Int32)},
                 VT::ResultSet, [&ctx](ServerCall &c) { kampanyaliVer(ctx, c); });
    registry.add(QStringLiteral("ResimVer5"), {inParam("stokno", VT::Int32), outParam("boy", VT::Int64)}, VT::Stream,
                 [&ctx](ServerCall &c) { resimVer5(ctx, c); });
}
