#pragma once

#include "orders/EvrakPenceresi.h"
#include "remote/MemTable.h"

class DSConnection;

// "Evrak Ayrıntı": a collection of the account statement. When it was paid through the
// virtual POS, "PDF Al" fetches its receipt into the documents folder and opens it.
class Tayrinti_tahsilat : public EvrakPenceresi
{
    Q_OBJECT
public:
    explicit Tayrinti_tahsilat(QWidget *owner = nullptr);

    MemTable TAH; // the collection's rows (Tahsilat)

    // Formats the amounts and shows the rows.
    void EnIyile();
    // The connection the receipt is fetched on (not owned) and the receipt number; "PDF Al" is
    // shown only for a number above 0.
    void dekontAyarla(const DSConnection *con, int sirano);
    int sirano() const { return m_sirano; }

    QPushButton *belgeyaz() const { return m_belgeyaz; } // "PDF Al"
    void belgeyazClick();

private:
    const DSConnection *m_con = nullptr;
    int m_sirano = 0;
    QPushButton *m_belgeyaz = nullptr;
};
