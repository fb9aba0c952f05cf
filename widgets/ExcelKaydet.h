#pragma once

#include <QString>

#include <functional>

class DataGrid;
class QWidget;

// "Excel Kaydet" of every grid window: asks where to save (or takes the path a test's asker
// gives; empty means the user cancelled), writes the grid as an .xlsx workbook and reports a
// failure through the message dialog. A bare name gets the .xlsx extension the file really has.
void ExcelKaydet(QWidget *sahip, const DataGrid &grid, const std::function<QString()> &yolSorucu = {});
