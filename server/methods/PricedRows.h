#pragma once

#include "StoreStatement.h"

// The rows of a stock statement whose net price and price with VAT the server computes from
// the row's list price, discount and VAT rate (StockPricing::net and withVat), where the SQL
// only sends a placeholder for them. Every other column is the statement's own. Positions of
// columns the rows do not have are -1; columns from `visible` on are read here and not shown.
class PricedRows final : public StatementEngine
{
public:
    struct Columns
    {
        int price;
        int discount;
        int vat;
        int net;
        int vatIncluded;
        int visible;
    };

    PricedRows(StoreStatement rows, const Columns &columns);

    void bindInt(int position, qint64 value) override { m_rows.bind(position, value); }
    void bindDouble(int position, double value) override { m_rows.bind(position, value); }
    void bindText(int position, QByteArrayView utf8) override;
    void bindBlob(int position, QByteArrayView bytes) override { m_rows.bindBlob(position, bytes); }
    void bindNull(int position) override { m_rows.bindNull(position); }

    bool step() override { return m_rows.step(); }
    void reset() override { m_rows.reset(); }
    // Only a kept statement is cleared, and these rows are always the handle's own.
    void clear() override { m_rows.reset(); }

    int columnCount() const override { return m_columns.visible; }
    const char *columnName(int column) const override { return m_rows.columnName(column); }
    bool isNull(int column) const override;
    qint64 int64(int column) const override;
    double real(int column) const override;
    QByteArrayView utf8(int column) const override;
    QByteArray blob(int column) const override;

private:
    bool isComputed(int column) const { return column == m_columns.net || column == m_columns.vatIncluded; }
    double net() const;

    StoreStatement m_rows;
    Columns m_columns;
    mutable QByteArray m_text; // a computed column read as text
};
