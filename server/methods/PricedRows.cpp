/*
 * Wraps a StoreStatement so the net and VAT-included columns come from the row's price, discount
 * and VAT columns, while binding and stepping pass straight through. Each reader sends other
 * columns to the statement and computed ones through real().
 */
#include "PricedRows.h"

#include "StockPricing.h"

#include <cmath>
#include <utility>

PricedRows::PricedRows(StoreStatement rows, const Columns &columns) : m_rows(std::move(rows)), m_columns(columns)
{
}

void PricedRows::bindText(int position, QByteArrayView utf8)
{
    m_rows.bind(position, QString::fromUtf8(utf8));
}

bool PricedRows::isNull(int column) const
{
    if (!isComputed(column))
        return m_rows.isNull(column);
    // As in SQL: a price made of a missing part is missing.
    return m_rows.isNull(m_columns.price) || m_rows.isNull(m_columns.discount)
           || (column == m_columns.vatIncluded && m_rows.isNull(m_columns.vat));
}

double PricedRows::net() const
{
    return StockPricing::net(m_rows.real(m_columns.price), m_rows.real(m_columns.discount));
}

double PricedRows::real(int column) const
{
    if (column == m_columns.net)
        return net();
    if (column == m_columns.vatIncluded)
        return StockPricing::withVat(net(), m_rows.int64(m_columns.vat));
    return m_rows.real(column);
}

qint64 PricedRows::int64(int column) const
{
    if (!isComputed(column))
        return m_rows.int64(column);
    const double value = real(column);
    // Truncates toward zero; a non-finite price reads as 0.
    return std::isfinite(value) ? qint64(value) : 0;
}

QByteArrayView PricedRows::utf8(int column) const
{
    if (!isComputed(column))
        return m_rows.utf8(column);
    // The view points into m_text and stays valid until the next computed text read; 17 digits
    // parse back to the same double.
    m_text = isNull(column) ? QByteArray() : QByteArray::number(real(column), 'g', 17);
    return m_text;
}

QByteArray PricedRows::blob(int column) const
{
    return isComputed(column) ? utf8(column).toByteArray() : m_rows.blob(column);
}
