#pragma once

#include <QString>

#include <functional>

class DataGrid;
class QWidget;

// "Excel Kaydet" of every grid window: asks where to save (or takes the path a test's asker
// gives; empty means the user cancelled), writes the grid as an .xlsx workbook and reports a
// failure through the message dialog. The file is saved under XlsxAdi of the name given.
void ExcelKaydet(QWidget *sahip, const DataGrid &grid, const std::function<QString()> &yolSorucu = {});

// The name a workbook is saved under: it ends in the .xlsx extension the file really has, so
// "liste" and "liste.xls" become "liste.xlsx" and "sepet 12.05" becomes "sepet 12.05.xlsx".
QString XlsxAdi(const QString &yol);
