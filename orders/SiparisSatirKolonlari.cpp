/*
 * Turns one shared table of order-line column definitions into the grid columns of each window,
 * and lets an opener change one column's visibility afterwards. Each row of tanimlar holds a
 * separate Gorunum for each of the three windows. siparisSatirKolonlari takes the value for the
 * requested window, skips Yok, and maps the rest onto GridColumn's visible and inChooser flags.
 * Rows are read in table order, so the table's order is the grid's column order.
 */
#include "orders/SiparisSatirKolonlari.h"

#include "widgets/DataGrid.h"

namespace {

// How a window treats a column.
enum Gorunum : char {
    Yok, // not one of the window's columns
    Gizli, // never shown (an opener may show it)
    Secicide, // hidden, offered in the column chooser
    Gorunur, // shown and offered
};

// One row of tanimlar: the field, an optional header, a weight, one Gorunum per window, and a kind
// that defaults to Plain.
struct Tanim
{
    const char *alan;
    const char *baslik; // nullptr: the column name is the header
    int agirlik;
    Gorunum ayrinti; // order detail
    Gorunum bakiye; // open balances
    Gorunum tum; // all orders
    ColumnKind tur = ColumnKind::Plain;
};

constexpr Gorunum G = Gorunur, S = Secicide, A = Gizli, Y = Yok;

// ILKFIYAT, STOKHAR_NO, ELDEKI, DURUM, ALINANSIPARIS and VERILENSIPARIS are Y only for the order
// detail, so that window never gets them; the other two windows get every row. SIPARISNO is
// offered in the chooser only in the detail window. DURUM is the only row whose kind is not Plain.
const Tanim tanimlar[] = {
    {"VERILISTARIHI", "Sipariş Tarihi", 1, G, G, G},
    {"SIRANO", nullptr, 0, A, A, A},
    {"SIPARISNO", "Sipariş No", 0, S, A, A},
    {"CARINO", nullptr, 0, A, A, A},
    {"TARIH", "Tarih", 1, S, S, S},
    {"AKTAR", nullptr, 0, A, A, A},
    {"STOKNO", nullptr, 0, A, A, A},
    {"BARKOD", "Barkod", 2, G, G, G},
    {"FINISHKOD", "FinishKod", 2, G, G, G},
    {"OEMNO", "OEMNo", 2, G, G, G},
    {"STOKADI", "Stok Açıklama", 3, G, G, G},
    {"MIKTAR", "Miktar", 1, G, G, G},
    {"BIRIMFIYAT", "Birim Fiyat", 1, G, G, G},
    {"ILKFIYAT", "İlk Fiyat", 1, Y, A, A},
    {"TUTAR", "Tutar", 1, G, G, G},
    {"INDIRIMORANI1", "İn.Oranı%", 1, G, G, G},
    {"INDIRIMORANI2", nullptr, 1, A, A, A},
    {"INDIRIMORANI3", nullptr, 1, A, A, A},
    {"INDIRIMTUTAR", "İndirim Tutar", 1, A, A, A},
    {"NETBIRIMFIYAT", "Net Fiyat", 1, G, G, G},
    {"KDV", nullptr, 1, G, G, G},
    {"VERGITUTARI", "Vergi Tutarı", 1, G, G, G},
    {"NETTUTAR", "Net Tutar", 1, G, G, G},
    {"KUR", "Kur", 1, S, S, S},
    {"KURTL", nullptr, 1, A, A, A},
    {"VERENIDNO", nullptr, 1, A, A, A},
    {"TESLIMID", nullptr, 1, A, A, A},
    {"KARGOID", nullptr, 1, A, A, A},
    {"IDNO", nullptr, 1, A, A, A},
    {"VERENSIRANO", nullptr, 1, A, A, A},
    {"STOK_STOKNO", nullptr, 1, A, A, A},
    {"URETICIKODU", nullptr, 1, A, A, A},
    {"SAAT", "Saat", 1, S, S, S},
    {"ACIKLAMA", "Açıklama", 1, S, S, S},
    {"VEREN", "Veren", 1, G, G, G},
    {"CARIKOD", "Cari Kod", 1, A, A, A},
    {"CARIADI", "Cari Adı", 1, A, A, A},
    {"OEM1", nullptr, 1, S, S, S},
    {"OEM2", nullptr, 1, S, S, S},
    {"OEM3", nullptr, 1, S, S, S},
    {"OEM4", nullptr, 1, S, S, S},
    {"DIGERADI", nullptr, 1, S, S, S},
    {"DPKOD", nullptr, 1, S, S, S},
    {"PKOD", nullptr, 1, S, S, S},
    {"MARKA", "Marka", 1, S, S, S},
    {"MODEL", "Model", 1, S, S, S},
    {"ANAGRUP", "Ana Grup", 1, S, S, S},
    {"OZELKOD", "Özel Kod", 1, S, S, S},
    {"TESLIM", nullptr, 0, A, A, A},
    {"KARGO", nullptr, 0, A, A, A},
    {"TESLIMEDILEN", "Teslim Edilen", 1, G, G, G},
    {"KALAN", "Kalan Bakiye", 1, G, G, G},
    {"STOKHAR_NO", nullptr, 0, Y, A, A},
    {"ELDEKI", "Eldeki", 1, Y, A, A},
    {"DURUM", "Durum", 1, Y, G, G, ColumnKind::Status},
    {"ALINANSIPARIS", nullptr, 1, Y, A, A},
    {"VERILENSIPARIS", nullptr, 1, Y, A, A},
};

// The switch covers all three windows. The final Yok is reached only by a value outside the enum,
// and such a value produces no columns.
Gorunum gorunum(const Tanim &t, SatirPenceresi pencere)
{
    switch (pencere) {
    case SatirPenceresi::SiparisAyrintisi:
        return t.ayrinti;
    case SatirPenceresi::BakiyeSiparisler:
        return t.bakiye;
    case SatirPenceresi::TumSiparisler:
        return t.tum;
    }
    return Yok;
}

} // namespace

QList<GridColumn> siparisSatirKolonlari(SatirPenceresi pencere)
{
    QList<GridColumn> kolonlar;
    for (const Tanim &t : tanimlar) {
        const Gorunum g = gorunum(t, pencere);
        if (g == Yok)
            continue;
        GridColumn k;
        k.field = QLatin1String(t.alan);
        // With a null header the caption keeps GridColumn's default.
        if (t.baslik)
            k.caption = QString::fromUtf8(t.baslik);
        k.weight = t.agirlik;
        // Gorunur gives visible and offered, Secicide gives offered only, and Gizli gives neither.
        // Example: TARIH is Secicide in every window, so it starts hidden but can be picked from
        // the chooser.
        k.visible = g == Gorunur;
        k.inChooser = g == Gorunur || g == Secicide;
        k.kind = t.tur;
        kolonlar.append(k);
    }
    return kolonlar;
}

// Edits a copy of the grid's columns and writes the copy back with setColumns only when a flag
// actually changes. The field match ignores case, so "miktar" finds MIKTAR, and only the first
// match is touched.
void kolonGorunsun(DataGrid &grid, const QString &alan, bool gorunsun)
{
    QList<GridColumn> kolonlar = grid.columns();
    for (GridColumn &k : kolonlar) {
        if (k.field.compare(alan, Qt::CaseInsensitive) != 0)
            continue;
        if (k.visible == gorunsun && k.inChooser == gorunsun)
            return;
        k.visible = gorunsun;
        k.inChooser = gorunsun;
        grid.setColumns(kolonlar);
        return;
    }
}
