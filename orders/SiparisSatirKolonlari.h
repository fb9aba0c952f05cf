#pragma once

#include "widgets/GridColumn.h"

#include <QList>
#include <QString>

class DataGrid;

// The three windows that list order lines. They share one set of column definitions (the
// server sends the same line columns to all three); what differs is which columns each window
// shows, offers in the column chooser or keeps hidden.
enum class SatirPenceresi {
    SiparisAyrintisi, // one order's lines
    BakiyeSiparisler, // open balances
    TumSiparisler, // every line of the account
};

// The grid columns of a window, in order, with captions, weights and visibility.
QList<GridColumn> siparisSatirKolonlari(SatirPenceresi pencere);

// An opener's column rule: "shown" is visible and offered in the column chooser, "hidden"
// neither. A field the grid does not have is ignored.
void kolonGorunsun(DataGrid &grid, const QString &alan, bool gorunsun);
