/*
 * Builds the order windows' lower panel from three parts in a row: the order-data box, the two
 * note editors and the totals box. The two show methods fill these parts later. Each value is a
 * DegerEtiketi with a buddy caption label, made by satirEkle, and each widget's object name is the
 * name of its accessor. The constructor ends by showing a default-built SiparisToplamlari, so the
 * totals start at zero instead of blank.
 */
#include "orders/SiparisAltPaneli.h"

#include "identity/AmountFormat.h"
#include "orders/DegerEtiketi.h"
#include "orders/SiparisToplami.h"
#include "remote/TransferRecords.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Adds one caption and value row to `form`, with both widgets owned by `sahip`. The caption label
// is the value's buddy, and the same caption text is also passed to the DegerEtiketi.
DegerEtiketi *satirEkle(QFormLayout *form, QWidget *sahip, const QString &baslik, const char *ad)
{
    auto *deger = new DegerEtiketi(baslik, sahip);
    deger->setObjectName(QLatin1String(ad));
    auto *yazi = new QLabel(baslik, sahip);
    yazi->setBuddy(deger);
    form->addRow(yazi, deger);
    return deger;
}

} // namespace

// Any other value gives false, including 0 and negatives.
bool saticiNotunuGorur(int musteriTipi)
{
    return musteriTipi == 1 || musteriTipi == 2;
}

SiparisAltPaneli::SiparisAltPaneli(QWidget *parent) : QWidget(parent)
{
    auto *duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(bilgilerKur());
    // Stretch factor 1 gives all extra width to the message editors; the two group boxes keep
    // their natural width.
    duzen->addWidget(mesajlarKur(), 1);
    duzen->addWidget(tutarKur());
    // The grid above gets the rest of the height.
    setMaximumHeight(200);
    toplamlariGoster({});
}

QWidget *SiparisAltPaneli::bilgilerKur()
{
    auto *grup = new QGroupBox(QStringLiteral("Sipariş Bilgileri"), this);
    auto *form = new QFormLayout(grup);
    m_sipdurun = satirEkle(form, grup, QStringLiteral("Sipariş Durumu:"), "_sipdurun");
    m_teslimcinsi = satirEkle(form, grup, QStringLiteral("Teslim Cinsi:"), "_teslimcinsi");
    m_kargocinsi = satirEkle(form, grup, QStringLiteral("Kargo Cinsi:"), "_kargocinsi");
    m_kargo = satirEkle(form, grup, QStringLiteral("Kargo:"), "_kargo");
    m_veren = satirEkle(form, grup, QStringLiteral("Veren:"), "_veren");
    grup->setMinimumWidth(260);
    return grup;
}

QWidget *SiparisAltPaneli::mesajlarKur()
{
    auto *orta = new QWidget(this);
    auto *duzen = new QHBoxLayout(orta);
    duzen->setContentsMargins(0, 0, 0, 0);
    // Builds one label-over-editor column and adds it to `duzen` with stretch 1, so the two
    // editors split the middle width equally.
    auto kutu = [orta, duzen](const QString &baslik, const char *ad) {
        auto *sutun = new QVBoxLayout;
        auto *metin = new QPlainTextEdit(orta);
        metin->setObjectName(QLatin1String(ad));
        metin->setTabChangesFocus(true);
        auto *yazi = new QLabel(baslik, orta);
        yazi->setBuddy(metin);
        // The accessible name is the caption without its trailing colon: "Mesajınız:" becomes
        // "Mesajınız".
        metin->setAccessibleName(baslik.chopped(1));
        sutun->addWidget(yazi);
        sutun->addWidget(metin, 1);
        duzen->addLayout(sutun, 1);
        return metin;
    };
    // Both accept typing, but what is typed is kept nowhere.
    m_sizin = kutu(QStringLiteral("Mesajınız:"), "_sizin");
    m_bizim = kutu(QStringLiteral("Siparişi Alanın Notu:"), "_bizim");
    return orta;
}

QWidget *SiparisAltPaneli::tutarKur()
{
    auto *grup = new QGroupBox(QStringLiteral("Tutar"), this);
    auto *form = new QFormLayout(grup);
    m_aratoplaml = satirEkle(form, grup, QStringLiteral("Toplam:"), "aratoplaml");
    m_indiriml = satirEkle(form, grup, QStringLiteral("İndirim Toplam:"), "indiriml");
    m_nettutarl = satirEkle(form, grup, QStringLiteral("Ara Toplam:"), "nettutarl");
    m_vergil = satirEkle(form, grup, QStringLiteral("Vergi:"), "vergil");
    m_geneltoplaml = satirEkle(form, grup, QStringLiteral("Genel Toplam:"), "geneltoplaml");
    // All five amounts are right-aligned and share one minimum width, so their digits line up in
    // the column.
    for (DegerEtiketi *d : {m_aratoplaml, m_indiriml, m_nettutarl, m_vergil, m_geneltoplaml}) {
        d->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        d->setMinimumWidth(120);
    }
    // Only Genel Toplam is bold. Starting from its own font keeps the inherited family and size.
    QFont kalin = m_geneltoplaml->font();
    kalin.setBold(true);
    m_geneltoplaml->setFont(kalin);
    return grup;
}

void SiparisAltPaneli::toplamlariGoster(const SiparisToplamlari &t)
{
    m_aratoplaml->setDeger(formatAmount(t.toplam));
    m_indiriml->setDeger(formatAmount(t.indirim));
    m_nettutarl->setDeger(formatAmount(t.araToplam));
    m_vergil->setDeger(formatAmount(t.vergi));
    m_geneltoplaml->setDeger(formatGrandTotal(t.genelToplam));
}

// Every field is overwritten on each call, so a footer with empty texts also clears what an
// earlier order showed.
void SiparisAltPaneli::siparisBilgileriniGoster(const TSiparisDipAyrinti &dip)
{
    m_sipdurun->setDeger(dip.Durumu);
    m_teslimcinsi->setDeger(dip.TeslimCinsi);
    m_kargocinsi->setDeger(dip.KargoCinsi);
    m_kargo->setDeger(dip.Kargo);
    m_veren->setDeger(dip.Veren);
    m_sizin->setPlainText(dip.SizinMesaj);
    // The seller's note goes on lines of its own under the note, as it stands (blanks kept).
    QStringList bizim;
    if (!dip.BizimMesaj.isEmpty())
        bizim.append(dip.BizimMesaj);
    if (!dip.SaticiNotu.trimmed().isEmpty())
        bizim << QStringLiteral("----------------------") << QStringLiteral("Satıcı Notu:") << dip.SaticiNotu;
    // Example: BizimMesaj "Acil" and SaticiNotu "x" give four lines: Acil, the dashes, "Satıcı
    // Notu:" and x. An empty BizimMesaj starts the text with the dashes, and when both are empty
    // the editor is cleared.
    m_bizim->setPlainText(bizim.join(QLatin1Char('\n')));
}
