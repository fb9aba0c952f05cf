#pragma once

#include "WireCodec.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>

#include <functional>
#include <initializer_list>
#include <memory>

class StoreStatement;

// The columns of one result set, each with its wire name, type and the SQL expression that
// yields it (the name itself when the expression is left out, for columns of a view). The
// SELECT list is built from the same entries, so names, order and types cannot drift apart.
class ResultColumns
{
public:
    struct Column
    {
        const char *name;
        ValueType type;
        const char *expression = nullptr;
    };

    ResultColumns(std::initializer_list<Column> columns);
    // `base` followed by `more`.
    ResultColumns(const ResultColumns &base, std::initializer_list<Column> more);

    // `expr AS "NAME", ...`
    const QByteArray &selectList() const { return m_select; }
    // The same with NULL for the columns `expressions` yield: the caller fills them in itself.
    QByteArray selectListLeavingOut(std::initializer_list<QByteArrayView> expressions) const;
    // The position of the first column `expression` yields; -1 when none does.
    int indexOf(QByteArrayView expression) const;
    const QList<ColumnDesc> &descs() const { return m_descs; }

    // Every row of a statement prepared with selectList(), in the columns' wire types.
    RowBatchWriter read(StoreStatement &statement) const;
    // The same, appended to rows already written (a result set gathered from several runs).
    void readInto(RowBatchWriter &rows, StoreStatement &statement) const;
    // The same rows a batch at a time, for ServerCall::streamResultSet: the statement steps
    // while the rows before are sent. `onFirstRow`: the caller has stepped it onto its first row
    // already (to see whether there is one).
    std::function<bool(RowBatchWriter &)> stream(StoreStatement &&statement, bool onFirstRow = false) const;

private:
    void checkWidth(const StoreStatement &statement) const;
    // The current row of `statement` into `rows`.
    void addRow(const StoreStatement &statement, RowBatchWriter &rows) const;

    void append(const Column &column);

    QList<ColumnDesc> m_descs;
    QByteArrayList m_expressions;
    QByteArray m_select;
};

// Shorthands for column types in result-set declarations.
namespace ColumnType {
constexpr ValueType I = ValueType::Int32;
constexpr ValueType D = ValueType::Double;
constexpr ValueType T = ValueType::Text;
constexpr ValueType DT = ValueType::Date;
} // namespace ColumnType
