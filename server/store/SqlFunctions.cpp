/*
 * Registers one-argument scalar SQL functions on an SQLite connection, each wrapping a C++
 * routine; SQL NULL always comes back as NULL.
 */
#include "SqlFunctions.h"

#include "Dates.h"
#include "SearchText.h"
#include "SqliteDb.h"
#include "identity/AmountFormat.h"

#include <sqlite3.h>

namespace {

void yuvarla(sqlite3_context *context, int, sqlite3_value **args)
{
    // sqlite3_value_double reads NULL as 0.0, so without this check a missing amount would round
    // to 0.
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_double(context, Yuvarla(sqlite3_value_double(args[0])));
}

// A text function of one argument: null stays null.
template<QString (*transform)(const QString &)>
void textFunction(sqlite3_context *context, int, sqlite3_value **args)
{
    // The text is fetched before its byte count, so the count is that of the UTF-8 form; a null
    // pointer means SQL NULL.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(args[0]));
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray result = transform(QString::fromUtf8(text, sqlite3_value_bytes(args[0]))).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, since the QByteArray is freed on return.
    sqlite3_result_text(context, result.constData(), int(result.size()), SQLITE_TRANSIENT);
}

void ay(sqlite3_context *context, int, sqlite3_value **args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray month = Dates::toDate(sqlite3_value_double(args[0])).toString(u"yyyy-MM").toLatin1();
    sqlite3_result_text(context, month.constData(), int(month.size()), SQLITE_TRANSIENT);
}

struct Function
{
    const char *name;
    void (*body)(sqlite3_context *, int, sqlite3_value **);
};
constexpr Function functions[] = {
    {"KATLA", textFunction<SearchText::fold>},
    {"KODLA", textFunction<SearchText::code>},
    {"YUVARLA", yuvarla},
    {"YUVARLA_HIZLI", yuvarla},
    {"AY", ay},
};

} // namespace

void SqlFunctions::install(SqliteDb &db)
{
    // Deterministic functions may be used by SQLite in indexes and constant expressions; a failed
    // registration raises with the function's name as context.
    for (const Function &f : functions)
        if (sqlite3_create_function_v2(db.handle(), f.name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.body, nullptr,
                                       nullptr, nullptr)
            != SQLITE_OK)
            db.raise(QString::fromLatin1(f.name));
}
