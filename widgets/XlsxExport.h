#pragma once

#include <QString>

class DataGrid;

// "Excel Kaydet": writes what a grid shows into an .xlsx workbook — the visible columns in
// view order with their captions as the header row, and the rows in view order after the
// filters — with typed cells: numbers as numbers (amounts with "#,##0.00"), dates as dates,
// text as text. The file appears whole or not at all: an older file of that name stays as it
// was when writing fails.
class XlsxExport
{
public:
    explicit XlsxExport(const DataGrid &grid);

    bool save(const QString &path);
    // Why the last save failed, in Turkish, for the dealer.
    QString errorText() const { return m_error; }

private:
    const DataGrid &m_grid;
    QString m_error;
};
