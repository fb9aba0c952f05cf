#pragma once

#include "widgets/GridColumn.h"

#include <QDialog>

#include <functional>

class DataGrid;
class QPushButton;

// What the invoice and collection windows share: one read-only grid of the document's rows,
// the buttons "Kapat" and "Excel Kaydet", and the layout around them.
class EvrakPenceresi : public QDialog
{
    Q_OBJECT
public:
    DataGrid *cxGrid() const { return m_grid; }
    QPushButton *Button1() const { return m_kapat; } // "Kapat"
    QPushButton *Button2() const { return m_excel; } // "Excel Kaydet"

    // Asks for a file name and writes the grid as an .xlsx workbook (a bare name gets ".xlsx");
    // a failure is shown to the user.
    void Button2Click();
    // Where "Excel Kaydet" writes; the default asks with a save dialog. Empty: cancelled.
    void setKayitYoluSorucu(std::function<QString()> sorucu) { m_kayitYoluSorucu = std::move(sorucu); }

protected:
    EvrakPenceresi(const QString &baslik, const QList<GridColumn> &kolonlar, QWidget *owner);

    // The grid, then a row of `solTus` (may be null), `altPanel` (may be null) and the buttons.
    void yerlesimiKur(QWidget *solTus, QWidget *altPanel);

private:
    DataGrid *m_grid = nullptr;
    QPushButton *m_kapat = nullptr;
    QPushButton *m_excel = nullptr;
    std::function<QString()> m_kayitYoluSorucu;
};
