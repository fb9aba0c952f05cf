#pragma once

#include "orders/EslesmeOnizlemesi.h"
#include "platform/Task.h"
#include "remote/MemTable.h"

#include <QDialog>

class DataGrid;
class DegerEtiketi;
class DSConnection;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class SepetErisimi;
class TSonucBilgisi;

// "Hızlı Sipariş": the user pastes or types lines of "code quantity", "Eşleştir" looks every
// distinct code up on the server in one call (a worker task), the preview lists each line with
// its item, price and stock status or its "Eşleşme yok" / "Birden çok eşleşme" mark (Enter or
// "Ürün Seç" picks among several), and "Sepete Ekle" puts every chosen line into the basket of
// the customer the basket shows, in one call, all or nothing; then the basket reloads.
class THizliSiparis : public QDialog
{
    Q_OBJECT
public:
    THizliSiparis(const DSConnection &bagc, const TSonucBilgisi &sbilgi, SepetErisimi &sepet, QWidget *owner = nullptr);
    ~THizliSiparis() override;

    // Opens the window modally over `owner`.
    static void Ac(QWidget *owner, const DSConnection &bagc, const TSonucBilgisi &sbilgi, SepetErisimi &sepet);

    QPlainTextEdit *metinKutusu() const { return m_metin; }
    QPushButton *eslestirTusu() const { return m_eslestir; }
    QPushButton *secTusu() const { return m_sec; }
    QPushButton *ekleTusu() const { return m_ekle; }
    QPushButton *kapatTusu() const { return m_kapat; }
    DataGrid *onizlemeGrid() const { return m_grid; }
    DegerEtiketi *ozetEtiketi() const { return m_ozet; }
    const EslesmeOnizlemesi &onizleme() const { return m_onizleme; }
    bool eslesiyor() const { return m_eslesiyor; }

    // "Eşleştir": reads the text; a refused line is shown and nothing is asked of the server.
    void eslestir();
    // The choice among several items for the focused preview line.
    void secimYap();
    // "Sepete Ekle".
    void sepeteEkle();

Q_SIGNALS:
    // The match answer is shown (or its failure reported).
    void eslesmeBitti();

private:
    void kur();
    void onizlemeyiGoster(EslesmeOnizlemesi onizleme);
    void onizlemeyiTemizle();
    void satiriYaz(int satir);
    void ozetiYaz();
    void mesgul(bool mesgulMu);
    int odaktakiSatir() const;

    const DSConnection &m_bagc;
    const TSonucBilgisi &m_sbilgi;
    SepetErisimi &m_sepet;
    EslesmeOnizlemesi m_onizleme;
    MemTable m_tablo; // the preview's rows as the grid shows them
    bool m_eslesiyor = false;
    bool m_metniBiz = false; // the text is being replaced by the window itself
    platform::TaskHandle m_gorev;

    QPlainTextEdit *m_metin = nullptr;
    QPushButton *m_eslestir = nullptr;
    QLabel *m_durum = nullptr;
    DataGrid *m_grid = nullptr;
    QPushButton *m_sec = nullptr;
    DegerEtiketi *m_ozet = nullptr;
    QPushButton *m_ekle = nullptr;
    QPushButton *m_kapat = nullptr;
};
