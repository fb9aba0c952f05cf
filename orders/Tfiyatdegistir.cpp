/*
 * Edits a unit price and a discount rate, and shows the resulting net and VAT-inclusive prices
 * while the user types. Both boxes feed key releases into `eventFilter`, which calls `NetHesapla`.
 * That reads the boxes' current text, computes through `netFiyat` and formats with the dialog's
 * locale. The dialog closes only with `Degistir` or `Vazgec`, the latter also through `reject`.
 */
#include "orders/Tfiyatdegistir.h"

#include "identity/AmountFormat.h"
#include "orders/DegerEtiketi.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Highest price the box takes; the server checks prices too.
constexpr double enYuksekFiyat = 999999999.99;
} // namespace

Tfiyatdegistir::Tfiyatdegistir(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Fiyat Değiştir"));
    setWindowFlag(Qt::Tool);
    setSizeGripEnabled(true);

    // The filter goes on the spin box and on its inner line edit, because typed keys arrive at the
    // line edit.
    auto kutu = [this](const char *ad, double enFazla) {
        auto *k = new QDoubleSpinBox(this);
        k->setObjectName(QLatin1String(ad));
        k->setDecimals(2);
        k->setRange(0, enFazla);
        k->setGroupSeparatorShown(true);
        k->setSuffix(QStringLiteral(" TL"));
        k->setButtonSymbols(QAbstractSpinBox::NoButtons);
        k->setAlignment(Qt::AlignRight);
        k->installEventFilter(this);
        k->findChild<QLineEdit *>()->installEventFilter(this);
        return k;
    };
    m_fiyat = kutu("_fiyat", enYuksekFiyat);
    m_iskonto = kutu("_iskonto", 100);

    // Both show the caption until the first key is released.
    m_net = new DegerEtiketi(QStringLiteral("Net Fiyat:"), this);
    m_net->setObjectName(QStringLiteral("LBLNET"));
    m_net->setDeger(QStringLiteral("Net Fiyat:"));
    m_kdv = new DegerEtiketi(QStringLiteral("KDV Dahil Fiyat:"), this);
    m_kdv->setObjectName(QStringLiteral("LABELKDV"));
    m_kdv->setDeger(QStringLiteral("Net Fiyat:"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Fiyat:"), m_fiyat);
    form->addRow(QStringLiteral("İndirim &Oranı %:"), m_iskonto);
    form->addRow(QStringLiteral("Net Fiyat:"), m_net);
    form->addRow(QStringLiteral("KDV Dahil Fiyat:"), m_kdv);

    m_degistir = new QPushButton(QStringLiteral("&Değiştir"), this);
    m_vazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    // With auto-default off, Enter in a box presses neither button.
    m_degistir->setAutoDefault(false);
    m_vazgec->setAutoDefault(false);
    connect(m_degistir, &QPushButton::clicked, this, [this] { done(Degistir); });
    connect(m_vazgec, &QPushButton::clicked, this, [this] { done(Vazgec); });
    auto *tuslar = new QHBoxLayout;
    tuslar->addStretch();
    tuslar->addWidget(m_degistir);
    tuslar->addWidget(m_vazgec);

    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(form);
    duzen->addLayout(tuslar);
    setMinimumWidth(360);
    m_fiyat->setFocus();
}

void Tfiyatdegistir::doldur(double fiyat, double oran)
{
    m_fiyat->setValue(fiyat);
    m_iskonto->setValue(oran);
    adjustSize();
    // Centred on the owner's top-level window once the size fits the values.
    if (QWidget *sahip = parentWidget())
        move(sahip->window()->frameGeometry().center() - rect().center());
}

double Tfiyatdegistir::fiyat() const
{
    return m_fiyat->value();
}

double Tfiyatdegistir::oran() const
{
    return m_iskonto->value();
}

Tfiyatdegistir::NetFiyat Tfiyatdegistir::netFiyat(double fiyat, double oran)
{
    NetFiyat n;
    // Example: price 200 and rate 15 give 200 - 30 = 170 net and 170 × 1.2 = 204 VAT-inclusive.
    n.net = oran > 0 ? fiyat - oran * fiyat / 100 : fiyat;
    n.kdvDahil = n.net * 1.2;
    return n;
}

double Tfiyatdegistir::kutuDegeri(const QDoubleSpinBox *kutu) const
{
    bool tamam = false;
    // Reads the text without its " TL" suffix, in the dialog's locale, so the labels follow the
    // typed text before the box commits its value.
    const double deger = locale().toDouble(kutu->cleanText(), &tamam);
    return tamam ? deger : 0;
}

void Tfiyatdegistir::NetHesapla()
{
    const NetFiyat n = netFiyat(kutuDegeri(m_fiyat), kutuDegeri(m_iskonto));
    m_net->setDeger(formatGrandTotal(n.net, locale()));
    m_kdv->setDeger(formatGrandTotal(n.kdvDahil, locale()));
}

void Tfiyatdegistir::reject()
{
    // Escape and the window frame end with 2 instead of QDialog's 0.
    done(Vazgec);
}

bool Tfiyatdegistir::eventFilter(QObject *nesne, QEvent *olay)
{
    // Auto-repeat releases are skipped, so holding a key recomputes once, when it is let go.
    if (olay->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(olay)->isAutoRepeat()) {
        auto *kutu = qobject_cast<QDoubleSpinBox *>(nesne);
        // A release from the inner line edit is traced back to its spin box.
        if (!kutu && nesne->parent())
            kutu = qobject_cast<QDoubleSpinBox *>(nesne->parent());
        if (kutu == m_fiyat || kutu == m_iskonto)
            NetHesapla();
    }
    return QDialog::eventFilter(nesne, olay);
}
