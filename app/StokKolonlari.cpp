/*
 * Defines the column sets of three stock grids as compact Tanim rows that kolonlar turns into
 * GridColumn values. stokKolonlari, yeniStokKolonlari and kampanyaKolonlari differ in column
 * order, captions, width weights and which columns start shown or can be picked. Only
 * stokKolonlari adds the computed fiyatBilgisiKolonu column, whose text function and delegate
 * StokSayfasi fills in.
 */
#include "StokKolonlari.h"

namespace {
// field, caption, weight, shown, chooser, kind
struct Tanim
{
    // The table column the grid column shows.
    const char *field;
    const char *caption;
    // The column's relative share of the width, used when the grid applies its weights.
    int weight;
    // visible is the starting visibility; inChooser says whether the user can toggle the column in
    // the column chooser.
    bool visible;
    bool inChooser;
    // The default of Plain lets most rows give only five values.
    ColumnKind kind = ColumnKind::Plain;
};

QList<GridColumn> kolonlar(std::initializer_list<Tanim> tanimlar)
{
    QList<GridColumn> list;
    for (const Tanim &t : tanimlar) {
        GridColumn c;
        // fromUtf8 reads the UTF-8 source literals, so Turkish letters in captions such as
        // "Açıklama" come through intact.
        c.field = QString::fromUtf8(t.field);
        c.caption = QString::fromUtf8(t.caption);
        c.weight = t.weight;
        c.visible = t.visible;
        c.inChooser = t.inChooser;
        c.kind = t.kind;
        // Columns are appended in list order, so each set's order is the order of its rows.
        list.append(c);
    }
    return list;
}
} // namespace

QList<GridColumn> stokKolonlari()
{
    // FIYAT and LISTEFIYAT1 share the caption "Liste Fiyatı" here, but only LISTEFIYAT1 starts
    // shown; FIYAT is reachable through the chooser.
    QList<GridColumn> list = kolonlar({
        {"DURUM", "Durum", 1, true, true, ColumnKind::Status},
        {"OEM1", "Oem1", 2, false, false},
        {"OEM2", "Oem2", 2, false, false},
        {"OEM3", "Oem3", 2, false, false},
        {"BARKOD", "Barkod", 2, true, true},
        {"FINISHKOD", "Kod", 2, true, true},
        {"ADI", "Açıklama", 3, true, true},
        {"OEM4", "Oem4", 2, false, true},
        {"STOK_STOKNO", "", 1, false, false},
        {"URETICIKODU", "Üretici Kod", 2, false, true},
        {"RESIM", "Resim", 1, true, true, ColumnKind::PictureFlag},
        {"BARKOD_BARKODNO", "", 1, false, false},
        {"DIGERADI", "Diğer Adı", 3, false, true},
        {"DPKOD", "", 2, false, false},
        {"OEMNO", "Oem No", 2, false, true},
        {"BIRIM", "Birim", 1, false, true},
        {"MARKA", "Marka", 2, true, true},
        {"MODEL", "Model", 2, false, true},
        {"ANAGRUP", "Ana Grup", 2, false, true},
        {"OZELKOD", "Özel Kod", 2, false, true},
        {"KALAN", "", 1, false, false},
        {"PKOD", "", 1, false, false},
        {"KDV", "", 1, false, true},
        {"ALINANSIPARIS", "", 1, false, false},
        {"VERILENSIPARIS", "", 1, false, false},
        {"LISTEFIYAT1", "Liste Fiyatı", 2, true, true},
        {"KAMPFIYAT", "Kampanyalı Fiyat", 2, true, true},
        {"FIYAT", "Liste Fiyatı", 2, false, true},
        {"Y", "Yeni", 1, true, true, ColumnKind::Mark},
        {"K", "Kampanyalı", 1, true, true, ColumnKind::Mark},
        {"INDIRIM", "İndirim Oran", 1, true, true},
        {"NETFIYAT", "Net Fiyatı", 2, true, true},
        {"KDVDAHIL", "KDV Dahil Fiyat", 3, true, true},
    });
    // The price-info column has no table field: it is Custom and starts hidden, and StokSayfasi
    // shows it in place of the separate price columns when the layout for the window width hides
    // those.
    GridColumn fiyat;
    fiyat.field = fiyatBilgisiKolonu;
    fiyat.caption = QStringLiteral("Fiyat Bilgisi");
    fiyat.weight = 2;
    fiyat.visible = false;
    fiyat.kind = ColumnKind::Custom;
    list.append(fiyat);
    return list;
}

QList<GridColumn> yeniStokKolonlari()
{
    // This set has no DURUM or Y column, starts BIRIM and MODEL shown, gives RESIM weight 0 and
    // names FIYAT "Liste Fiyatı2".
    return kolonlar({
        {"OEM1", "Oem1", 2, false, false},
        {"OEM2", "Oem2", 2, false, false},
        {"OEM3", "Oem3", 2, false, false},
        {"ADI", "Açıklama", 3, true, true},
        {"RESIM", "Resim", 0, true, true, ColumnKind::PictureFlag},
        {"BARKOD", "Barkod", 2, false, true},
        {"OEM4", "Oem4", 2, false, false},
        {"STOK_STOKNO", "", 1, false, false},
        {"FINISHKOD", "Kod", 2, true, true},
        {"URETICIKODU", "Üretici Kod", 2, false, true},
        {"BARKOD_BARKODNO", "", 1, false, false},
        {"DIGERADI", "Diğer Adı", 3, false, true},
        {"DPKOD", "", 2, false, false},
        {"OEMNO", "Oem No", 2, false, true},
        {"BIRIM", "Birim", 1, true, true},
        {"MARKA", "Marka", 2, true, true},
        {"MODEL", "Model", 2, true, true},
        {"ANAGRUP", "Ana Grup", 2, false, true},
        {"OZELKOD", "Özel Kod", 2, false, true},
        {"KALAN", "", 1, false, false},
        {"PKOD", "", 1, false, false},
        {"KDV", "", 1, false, true},
        {"ALINANSIPARIS", "", 1, false, false},
        {"VERILENSIPARIS", "", 1, false, false},
        {"FIYAT", "Liste Fiyatı2", 2, false, true},
        {"K", "Kampanyalı", 1, true, true, ColumnKind::Mark},
        {"LISTEFIYAT1", "Liste Fiyatı", 2, true, true},
        {"KAMPFIYAT", "Kampanyalı Fiyatı", 2, true, true},
        {"INDIRIM", "İndirim Oran", 1, true, true},
        {"NETFIYAT", "Net Fiyatı", 2, true, true},
        {"KDVDAHIL", "KDV Dahil Fiyat", 2, true, true},
    });
}

QList<GridColumn> kampanyaKolonlari()
{
    // Here ESKIFIYAT carries the list price and FIYAT the campaign price, and DURUM comes last
    // instead of first.
    return kolonlar({
        {"OEM1", "Oem1", 2, false, false},
        {"OEM2", "Oem2", 2, false, false},
        {"OEM3", "Oem3", 2, false, false},
        {"ADI", "Açıklama", 3, true, true},
        {"BARKOD", "Barkod", 2, false, true},
        {"OEM4", "Oem4", 2, false, false},
        {"STOK_STOKNO", "", 1, false, false},
        {"RESIM", "Resim", 1, true, true, ColumnKind::PictureFlag},
        {"FINISHKOD", "Kod", 2, true, true},
        {"URETICIKODU", "Üretici Kod", 2, false, true},
        {"BARKOD_BARKODNO", "", 1, false, false},
        {"DIGERADI", "Diğer Adı", 3, false, true},
        {"DPKOD", "", 2, false, false},
        {"OEMNO", "Oem No", 2, false, true},
        {"BIRIM", "Birim", 1, true, true},
        {"MARKA", "Marka", 2, true, true},
        {"MODEL", "Model", 2, true, true},
        {"ANAGRUP", "Ana Grup", 2, false, true},
        {"OZELKOD", "Özel Kod", 2, false, true},
        {"KALAN", "", 1, false, false},
        {"PKOD", "", 1, false, false},
        {"KDV", "", 1, false, true},
        {"ALINANSIPARIS", "", 1, false, false},
        {"VERILENSIPARIS", "", 1, false, false},
        {"ESKIFIYAT", "Liste Fiyatı", 2, true, true},
        {"FIYAT", "Kampanyalı Fiyatı", 2, true, true},
        {"Y", "Yeni", 1, true, true, ColumnKind::Mark},
        {"K", "Kampanyalı", 1, true, true, ColumnKind::Mark},
        {"INDIRIM", "İndirim Oran", 1, true, true},
        {"NETFIYAT", "Net Fiyatı", 2, true, true},
        {"KDVDAHIL", "KDV Dahil Fiyat", 2, true, true},
        {"DURUM", "Durum", 1, true, true, ColumnKind::Status},
    });
}
