/*
 * Builds the grid column lists of the invoice and collection windows from tables of field, caption
 * and visibility. The order of the entries is the order of the columns. Each list is built afresh
 * on every call, so a caller can change its copy without touching the other windows.
 */
#include "orders/EvrakKolonlari.h"

namespace {
// Evet is shown and offered in the chooser; Sunulan is hidden but offered; Asla is hidden and left
// out of the chooser.
enum Gorunum { Evet, Sunulan, Asla };

struct Tanim
{
    // Both strings are UTF-8 literals, read with fromUtf8, so the Turkish letters in captions and
    // field names come through.
    const char *alan;
    const char *baslik;
    Gorunum gorunum;
};

// Each entry becomes one GridColumn in the same position; the other GridColumn fields stay as a
// default-constructed column has them.
QList<GridColumn> kolonlar(std::initializer_list<Tanim> tanimlar)
{
    QList<GridColumn> liste;
    for (const Tanim &t : tanimlar) {
        GridColumn c;
        c.field = QString::fromUtf8(t.alan);
        c.caption = QString::fromUtf8(t.baslik);
        // For example, {"OZELKOD", "Özel Kod", Sunulan} gives visible false and inChooser true.
        c.visible = t.gorunum == Evet;
        c.inChooser = t.gorunum != Asla;
        liste.append(c);
    }
    return liste;
}
} // namespace

QList<GridColumn> faturaKolonlari()
{
    // The fields are the column names of the invoice-line result set. Every entry with an empty
    // caption is Asla, so no blank header is ever shown or offered. STOKADI and SATIRACIKLMASI
    // share the caption "Açıklama" and are told apart only by their field.
    return kolonlar({
        {"OEMNO", "Oem No", Evet},
        {"STOKADI", "Açıklama", Evet},
        {"FINISHKOD", "Finish Kod", Evet},
        {"MARKA", "Marka", Evet},
        {"MODEL", "Model", Evet},
        {"ANAGRUP", "Ana Grup", Evet},
        {"OZELKOD", "Özel Kod", Sunulan},
        {"BIRIM", "Birim", Evet},
        {"BARKOD", "Barkod", Sunulan},
        {"STOKHAR_HAREKETTARIHI", "Tarih", Sunulan},
        {"STOKHAR_HAREKETTIPI2", "Türü", Sunulan},
        {"EVRAKNO", "Evrak No", Sunulan},
        {"STOKHAR_MIKTAR", "Miktar", Evet},
        {"STOKHAR_TLBIRIMFIYATI", "Birim Fiyat", Evet},
        {"STOKHAR_TLVERGI", "Vergi", Sunulan},
        {"STOKHAR_TLTUTAR", "Tutar", Evet},
        {"STOKHAR_INDIRIM1", "%İnd1 ", Evet},
        {"STOKHAR_INDIRIM2", "%İnd2", Evet},
        {"STOKHAR_INDIRIM3", "%İnd3", Asla},
        {"STOKHAR_INDIRIM4", "%İnd4", Asla},
        {"STOKHAR_INDIRIM5", "%İnd5", Asla},
        {"STOKHAR_INDIRIM6", "%İnd6", Asla},
        {"STOKHAR_INDIRIM7", "%İnd7", Asla},
        {"STOKHAR_INDIRIM8", "%İnd8", Asla},
        {"STOKHAR_DOVIZBIRIMFIYATI", "Döviz Birim Fiyat", Asla},
        {"STOKHAR_DOVIZVERGI", "Döviz Vergi", Asla},
        {"STOKHAR_DOVIZTUTAR", "Döviz Tutar", Asla},
        {"IRSALIYEEVRAKNO", "İrsaliye No", Sunulan},
        {"STOKHAR_IRSTARIHI", "İrsaliye Tarihi", Sunulan},
        {"KDV", "Kdv", Evet},
        {"STOKHAR_PARTI", "Parti", Asla},
        {"STOKHAR_BEDEN", "Beden", Asla},
        {"STOKHAR_RENK", "Renk", Asla},
        {"SATIRACIKLMASI", "Açıklama", Sunulan},
        {"STOKHAR_TOPLAMINDIRIM", "İndirim Tutarı", Evet},
        {"STOKHAR_MASRAF1", "%Masraf1", Asla},
        {"STOKHAR_MASRAF2", "%Masraf2", Asla},
        {"STOKHAR_TOPLAMMASRAF", "Masraf Toplamı", Evet},
        {"STOKHAR_DOVIZTOPLAMINDIRIM", "Döviz İndirim Tutar", Asla},
        {"STOKHAR_DOVIZTOPLAMMASRAF", "Döviz Masraf Tutarı", Asla},
        {"STOKHAR_SAAT", "Saat", Sunulan},
        {"STOKHAR_NETTLBIRIMFIYATI", "Net Birim Fiyat", Evet},
        {"STOKHAR_NETDOVIZBIRIMFIYATI", "Net Döviz Birim Fiyat", Asla},
        {"STOKHAR_NETTLTUTAR", "Net Tutar", Evet},
        {"STOKHAR_NETDOVIZTUTAR", "Net Döviz Tutar", Asla},
        {"STOKHAR_KURTL", "KurTL", Asla},
        {"STOKHAR_VADE", "Vade(Gün)", Sunulan},
        {"SIPARISTIPI", "", Asla},
        {"SIPARISEVRAKNO", "Sipariş EvrakNo", Sunulan},
        {"SIPARISTARIHI", "Sipariş Tarihi", Sunulan},
        {"IRSALIYETIPINO", "", Asla},
        {"IRSALIYETIP2", "İrsaliye Tipi", Sunulan},
        {"STOKCARIKOD", "", Asla},
        {"SUBE_NO", "", Asla},
        {"STOKHAR_CARINO", "", Asla},
        {"KUR_KURSIMGE", "", Asla},
        {"SATICIADI", "Satıcısı", Asla},
        {"URETICIKODU", "", Asla},
        {"DPKOD", "", Asla},
        {"ENADI", "", Asla},
        {"PKOD", "", Asla},
        {"BELGENO", "", Asla},
        {"IDNO", "", Asla},
    });
}

QList<GridColumn> tahsilatKolonlari()
{
    // Here the field names are the Turkish headers themselves and every caption is empty; Kur,
    // KurTL and Döviz Tutar are never shown or offered.
    return kolonlar({
        {"Tarih", "", Evet},
        {"Türü", "", Evet},
        {"Cins", "", Evet},
        {"EvrakNo", "", Sunulan},
        {"Vade", "", Evet},
        {"Tutar", "", Evet},
        {"Kur", "", Asla},
        {"KurTL", "", Asla},
        {"Açıklama", "", Evet},
        {"Döviz Tutar", "", Asla},
        {"Ref", "", Sunulan},
        {"Saat", "", Sunulan},
    });
}
