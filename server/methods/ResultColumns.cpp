/*
 * Keeps three parallel lists per result set, filled from one column table: wire descriptions, SQL
 * expressions and the comma-joined SELECT list, so index i is the same column in each. A statement
 * prepared with that list is checked for width, then read row by row into a RowBatchWriter, either
 * all at once or a batch per call through a closure that owns the statement.
 */
#include "ResultColumns.h"

#include "DSException.h"
#include "StoreStatement.h"

#include <algorithm>
#include <utility>

ResultColumns::ResultColumns(std::initializer_list<Column> columns)
{
    for (const Column &c : columns)
        append(c);
}

// Copies the base's finished SELECT text too, so appending continues the same comma-joined list.
ResultColumns::ResultColumns(const ResultColumns &base, std::initializer_list<Column> more)
    : m_descs(base.m_descs), m_expressions(base.m_expressions), m_select(base.m_select)
{
    for (const Column &c : more)
        append(c);
}

namespace {
QByteArray selected(const QByteArray &expression, const QString &name)
{
    return expression + " AS \"" + name.toUtf8() + '"';
}
} // namespace

void ResultColumns::append(const Column &c)
{
    const QByteArray name(c.name);
    m_descs.append({QString::fromUtf8(name), c.type, c.type == ValueType::Text ? 100 : 0});
    // Without an expression the column is read by its own quoted name, so {"TARIH", DT} yields
    // "TARIH" AS "TARIH".
    m_expressions.append(c.expression ? QByteArray(c.expression) : '"' + name + '"');
    if (!m_select.isEmpty())
        m_select += ", ";
    m_select += selected(m_expressions.constLast(), m_descs.constLast().name);
}

QByteArray ResultColumns::selectListLeavingOut(std::initializer_list<QByteArrayView> expressions) const
{
    QByteArrayList list;
    for (qsizetype i = 0; i < m_expressions.size(); ++i) {
        // Compares the whole expression text, so every column whose expression is exactly one of
        // these becomes NULL but keeps its name.
        const bool leftOut = std::find(expressions.begin(), expressions.end(), m_expressions.at(i)) != expressions.end();
        list.append(selected(leftOut ? QByteArray("NULL") : m_expressions.at(i), m_descs.at(i).name));
    }
    return list.join(", ");
}

int ResultColumns::indexOf(QByteArrayView expression) const
{
    return int(m_expressions.indexOf(expression));
}

void ResultColumns::checkWidth(const StoreStatement &statement) const
{
    if (statement.columnCount() != m_descs.size())
        throw DSException(
            QStringLiteral("Sorgu %1 sütun verdi, %2 bekleniyordu").arg(statement.columnCount()).arg(m_descs.size()));
}

void ResultColumns::addRow(const StoreStatement &statement, RowBatchWriter &rows) const
{
    rows.beginRow();
    for (int i = 0; i < m_descs.size(); ++i) {
        // NULL is checked before the type switch, so a null never turns into 0 or an empty string.
        if (statement.isNull(i)) {
            rows.addNull();
            continue;
        }
        switch (m_descs.at(i).type) {
        case ValueType::Int32:
            rows.addInt32(statement.int32(i));
            break;
        case ValueType::Int64:
            rows.addInt64(statement.int64(i));
            break;
        case ValueType::Double:
            rows.addDouble(statement.real(i));
            break;
        case ValueType::Date:
            rows.addDate(statement.real(i));
            break;
        case ValueType::Bool:
            rows.addBool(statement.int32(i) != 0);
            break;
        default:
            rows.addUtf8(statement.utf8(i));
        }
    }
    rows.endRow();
}

RowBatchWriter ResultColumns::read(StoreStatement &statement) const
{
    RowBatchWriter rows(m_descs);
    readInto(rows, statement);
    return rows;
}

void ResultColumns::readInto(RowBatchWriter &rows, StoreStatement &statement) const
{
    // A statement of another width throws before any row is written.
    checkWidth(statement);
    while (statement.step())
        addRow(statement, rows);
}

std::function<bool(RowBatchWriter &)> ResultColumns::stream(StoreStatement &&statement, bool onFirstRow) const
{
    checkWidth(statement);
    // Column lists are made once and live for the program, so `this` outlives the answer.
    auto owned = std::make_shared<StoreStatement>(std::move(statement));
    auto pending = std::make_shared<bool>(onFirstRow);
    return [this, owned, pending](RowBatchWriter &rows) {
        while (!rows.hasFullBatch()) {
            // With onFirstRow set, the first pass writes the row already stepped onto, and
            // exchange clears the flag so each later row is stepped to first. false means no rows
            // remain; true means a full batch waits to be sent.
            if (!std::exchange(*pending, false) && !owned->step())
                return false;
            addRow(*owned, rows);
        }
        return true;
    };
}
