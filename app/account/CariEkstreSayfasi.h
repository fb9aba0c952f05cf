#pragma once

#include "HesapListesiSayfasi.h"

#include <functional>

class QMenu;
class TSonucBilgisi;

// "Cari Ekstre": the account statement in the server's order with its running balance, the
// debit and credit sums and the balance with its side letter under it. A double-click or
// "Hareket İncele" opens the document behind the focused row.
class CariEkstreSayfasi : public HesapListesiSayfasi
{
    Q_OBJECT
public:
    CariEkstreSayfasi(const DSConnection &bagc, const TSonucBilgisi &sbilgi, QWidget *parent = nullptr);

    void yukle();
    QMenu *popekstre() const { return m_popekstre; }
    void H1Click(); // "Hareket İncele"

    // Set by the main window: the invoice and collection windows for a document number.
    std::function<void(int idno)> faturaAc;
    std::function<void(int idno)> tahsilatAc;

protected:
    void yuklendi(bool basarili) override;
    void gosterildi() override;

private:
    // Balance and side letter under the statement, from the sums the footer shows.
    void dipBakiyesiniYaz();

    const TSonucBilgisi &m_sbilgi;
    QMenu *m_popekstre = nullptr;
};
