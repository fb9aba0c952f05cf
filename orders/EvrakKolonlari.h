#pragma once

#include "widgets/GridColumn.h"

#include <QList>

// The columns of the document windows, in the server's order: shown, offered in the column
// chooser only, or never.
QList<GridColumn> faturaKolonlari(); // invoice lines (FaturaGetir)
QList<GridColumn> tahsilatKolonlari(); // collection rows (Tahsilat); headers are the names
