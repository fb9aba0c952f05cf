#pragma once

#include "orders/EvrakPenceresi.h"
#include "remote/MemTable.h"

class DegerEtiketi;

// "Evrak Ayrıntısı": an invoice of the account statement with its stock movement lines, its
// document data and the totals the server worked out. The window computes nothing itself: its
// opener fills both tables and calls EnIyile.
class Tayrinti_fatura : public EvrakPenceresi
{
    Q_OBJECT
public:
    explicit Tayrinti_fatura(QWidget *owner = nullptr);

    MemTable fatura; // the invoice's lines (FaturaGetir)
    MemTable alt; // its totals; the first row is used (FaturaAltGetir)

    // Shows the lines with their columns sized to their content, then FaturaOzeti. Raises when
    // `alt` lacks the totals (it was never loaded): the window is then not to be shown.
    void EnIyile();
    void FaturaOzeti();

    DegerEtiketi *aratoplaml() const { return m_aratoplaml; }
    DegerEtiketi *indiriml() const { return m_indiriml; }
    DegerEtiketi *nettutarl() const { return m_nettutarl; }
    DegerEtiketi *vergil() const { return m_vergil; }
    DegerEtiketi *geneltoplaml() const { return m_geneltoplaml; }
    DegerEtiketi *_tarih() const { return m_tarih; }
    DegerEtiketi *_evrakcinsi() const { return m_evrakcinsi; }
    DegerEtiketi *_saticiadi() const { return m_saticiadi; }
    DegerEtiketi *_evrakno() const { return m_evrakno; }
    DegerEtiketi *_vadegun() const { return m_vadegun; }

private:
    QWidget *altPanelKur();
    void ekranaYerlestir();

    DegerEtiketi *m_tarih, *m_evrakcinsi, *m_saticiadi, *m_evrakno, *m_vadegun;
    DegerEtiketi *m_aratoplaml, *m_indiriml, *m_nettutarl, *m_vergil, *m_geneltoplaml;
};
