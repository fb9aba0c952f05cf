#pragma once

#include <QWidget>

class DegerEtiketi;
class QPlainTextEdit;
class TSiparisDipAyrinti;
struct SiparisToplamlari;

// The lower panel of the order windows: the order's data ("Sipariş Bilgileri"), the customer's
// message and the distributor's note side by side, and the money totals ("Tutar").
class SiparisAltPaneli : public QWidget
{
    Q_OBJECT
public:
    explicit SiparisAltPaneli(QWidget *parent = nullptr);

    // "Toplam:", "İndirim Toplam:", "Ara Toplam:" and "Vergi:" as "#,###,##0.00", "Genel
    // Toplam:" with at least two integer digits.
    void toplamlariGoster(const SiparisToplamlari &t);
    // The five texts, the message, and the distributor's note followed by the seller's note
    // when that is more than blanks.
    void siparisBilgileriniGoster(const TSiparisDipAyrinti &dip);

    DegerEtiketi *_sipdurun() const { return m_sipdurun; }
    DegerEtiketi *_teslimcinsi() const { return m_teslimcinsi; }
    DegerEtiketi *_kargocinsi() const { return m_kargocinsi; }
    DegerEtiketi *_kargo() const { return m_kargo; }
    DegerEtiketi *_veren() const { return m_veren; }
    QPlainTextEdit *_sizin() const { return m_sizin; }
    QPlainTextEdit *_bizim() const { return m_bizim; }
    DegerEtiketi *aratoplaml() const { return m_aratoplaml; }
    DegerEtiketi *indiriml() const { return m_indiriml; }
    DegerEtiketi *nettutarl() const { return m_nettutarl; }
    DegerEtiketi *vergil() const { return m_vergil; }
    DegerEtiketi *geneltoplaml() const { return m_geneltoplaml; }

private:
    QWidget *bilgilerKur();
    QWidget *mesajlarKur();
    QWidget *tutarKur();

    DegerEtiketi *m_sipdurun, *m_teslimcinsi, *m_kargocinsi, *m_kargo, *m_veren;
    QPlainTextEdit *m_sizin, *m_bizim;
    DegerEtiketi *m_aratoplaml, *m_indiriml, *m_nettutarl, *m_vergil, *m_geneltoplaml;
};

// Only users of types 1 and 2 see the seller's note of an order.
bool saticiNotunuGorur(int musteriTipi);
