#pragma once

#include "orders/SiparisSatirKolonlari.h"

#include <QDialog>

#include <functional>

class DataGrid;
class QPushButton;

// What the order detail, open balances and all-orders windows share: the grid of order lines
// with its columns, footer (row count, ordered and open quantities) and row height, the buttons
// "Kapat" and "Excel Kaydet", and the placement on the screen.
class SiparisSatirPenceresi : public QDialog
{
    Q_OBJECT
public:
    DataGrid *cxGrid() const { return m_grid; }
    QPushButton *Button1() const { return m_kapat; } // "Kapat"
    QPushButton *Button2() const { return m_excel; } // "Excel Kaydet"

    void Button1Click();
    // Asks for a file name and writes the grid as an .xlsx workbook; a name without an
    // extension gets ".xlsx". A failure is shown to the user.
    void Button2Click();
    // Where "Excel Kaydet" writes; the default asks with a save dialog. Empty: cancelled.
    void setKayitYoluSorucu(std::function<QString()> sorucu) { m_kayitYoluSorucu = std::move(sorucu); }

protected:
    SiparisSatirPenceresi(SatirPenceresi tur, const QString &baslik, QWidget *owner);

    // Lays the window out: the grid, then `gridAlti` (may be null), then a row of `altPanel`
    // (may be null) and the buttons.
    void yerlesimiKur(QWidget *gridAlti, QWidget *altPanel);
    // Width of the screen the window is on (the whole screen, not its work area).
    int ekranGenisligi() const;
    // Left 50, top 50, the screen's width less 100 and height less 150.
    void ekranaYerlestir();

private:
    DataGrid *m_grid = nullptr;
    QPushButton *m_kapat = nullptr;
    QPushButton *m_excel = nullptr;
    std::function<QString()> m_kayitYoluSorucu;
};
