#pragma once

#include "orders/EslesmeOnizlemesi.h"

#include <QDialog>

class QTableWidget;
class QPushButton;

// The choice among the items that one quick-order code matched: a list of the candidates
// (codes, name, maker, stock status, net price), Enter or "Seç" takes the focused one, Escape
// or "Vazgeç" leaves the line as it was. An item that is no longer sold is listed but cannot
// be chosen.
class AdaySecimi : public QDialog
{
    Q_OBJECT
public:
    AdaySecimi(const EslesmeOnizlemesi::Satir &satir, QWidget *parent = nullptr);

    // The chosen candidate's index in the line's list, -1 when none was taken.
    int secilen() const { return m_secilen; }
    QTableWidget *liste() const { return m_liste; }
    QPushButton *secTusu() const { return m_sec; }

private:
    void secimiAl();

    QTableWidget *m_liste = nullptr;
    QPushButton *m_sec = nullptr;
    int m_secilen = -1;
};
