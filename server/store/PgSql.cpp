/*
 * Rewrites the store's SQLite SQL for PostgreSQL in one pass over the bytes: quoted text and
 * comments are copied unchanged, double-quoted names are lowered, and each ? placeholder becomes
 * $N, with the numbers that occur recorded in used, by which PgStatement sizes its parameters.
 */
#include "PgSql.h"

namespace {
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The caller passes a number of 1 or more, so number - 1 is a valid index once the vector has
// grown.
void markUsed(std::vector<bool> &used, int number)
{
    if (number > int(used.size()))
        used.resize(size_t(number), false);
    used[size_t(number - 1)] = true;
}
} // namespace

PgSql::Translated PgSql::translate(const QByteArray &in)
{
    Translated out;
    out.sql.reserve(in.size() + 16);
    const qsizetype n = in.size();
    int highest = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = in.at(i);
        if (c == '\'') { // a text literal, '' inside
            // An unclosed literal runs to the end of the text; a doubled quote simply closes one
            // literal and opens the next, and both are copied as they are.
            const qsizetype end = in.indexOf('\'', i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            out.sql += in.mid(i, stop - i);
            i = stop - 1;
        } else if (c == '"') {
            const qsizetype end = in.indexOf('"', i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            out.sql += in.mid(i, stop - i).toLower();
            i = stop - 1;
        } else if (c == '-' && i + 1 < n && in.at(i + 1) == '-') {
            const qsizetype end = in.indexOf('\n', i);
            const qsizetype stop = end < 0 ? n : end;
            out.sql += in.mid(i, stop - i);
            i = stop - 1;
        } else if (c == '/' && i + 1 < n && in.at(i + 1) == '*') {
            const qsizetype end = in.indexOf("*/", i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out.sql += in.mid(i, stop - i);
            i = stop - 1;
        } else if (c == '?') {
            qsizetype j = i + 1;
            int number = 0;
            // Stops taking digits once the value reaches 100000, so it stays below a million and
            // the int cannot overflow.
            while (j < n && isDigit(in.at(j)) && number < 100000)
                number = number * 10 + (in.at(j++) - '0');
            // A bare ? (or ?0) takes the highest number so far plus one: "?3, ?" gives $3, $4.
            if (j == i + 1 || number < 1)
                number = highest + 1;
            highest = std::max(highest, number);
            markUsed(out.used, number);
            out.sql += '$' + QByteArray::number(number);
            i = j - 1;
        } else {
            out.sql += c;
        }
    }
    return out;
}
