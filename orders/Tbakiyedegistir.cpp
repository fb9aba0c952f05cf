/*
 * Shows one balance line in read-only fields and asks for a new balance in a spin box. doldur
 * fills the fields from a BakiyeSatiri, hides the on-hand amount for customer type 0 and centres
 * the dialog on its owner. The outcome is accept, via "Değiştir" or Enter in the spin box, or
 * reject via "Vazgeç".
 */
#include "orders/Tbakiyedegistir.h"

#include "orders/BakiyeSatiri.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

Tbakiyedegistir::Tbakiyedegistir(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Bakiye Değiştir"));
    setWindowFlag(Qt::Tool);
    auto *form = new QFormLayout;
    auto kutu = [this, form](const QString &baslik, const char *ad) {
        auto *k = new QLineEdit(this);
        k->setObjectName(QLatin1String(ad));
        k->setReadOnly(true);
        auto *yazi = new QLabel(baslik, this);
        yazi->setBuddy(k);
        form->addRow(yazi, k);
        return k;
    };
    m_barkod = kutu(QStringLiteral("Barkod:"), "barkod");
    m_adi = kutu(QStringLiteral("Açıklama:"), "adi");
    m_finishkod = kutu(QStringLiteral("Finish Kod:"), "finishkod");
    m_marka = kutu(QStringLiteral("Marka:"), "marka");
    m_model = kutu(QStringLiteral("Model:"), "model");
    m_alinansiparis = kutu(QStringLiteral("Alınan sipariş:"), "alinansiparis");
    m_teslimedilen = kutu(QStringLiteral("Teslim Edilen:"), "teslimedilen");
    m_elimizde = kutu(QStringLiteral("Elimizde:"), "elimizde");
    // The caption of "Elimizde" is kept, so doldur can hide it together with its field.
    m_sLabel10 = qobject_cast<QLabel *>(form->labelForField(m_elimizde));
    m_sLabel10->setObjectName(QStringLiteral("sLabel10"));
    m_eskibakiye = kutu(QStringLiteral("Eski bakiye:"), "eskibakiye");

    m_adet = new QSpinBox(this);
    m_adet->setObjectName(QStringLiteral("adet"));
    // The spin box clamps input to 1–1000, so the new balance is never below 1.
    m_adet->setRange(1, 1000);
    m_adet->setValue(1);
    m_adet->installEventFilter(this);
    auto *adetYazisi = new QLabel(QStringLiteral("&Yeni bakiye:"), this);
    adetYazisi->setBuddy(m_adet);
    form->addRow(adetYazisi, m_adet);

    m_degistir = new QPushButton(QStringLiteral("&Değiştir"), this);
    m_vazgec = new QPushButton(QStringLiteral("&Vazgeç"), this);
    // Neither button is auto-default, so Enter in the spin box is left to the event filter.
    m_degistir->setAutoDefault(false);
    m_vazgec->setAutoDefault(false);
    connect(m_degistir, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_vazgec, &QPushButton::clicked, this, &QDialog::reject);
    auto *tuslar = new QHBoxLayout;
    tuslar->addStretch();
    tuslar->addWidget(m_degistir);
    tuslar->addWidget(m_vazgec);

    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(form);
    duzen->addLayout(tuslar);
    setMinimumWidth(420);
    // Focus starts on the new balance, so the user can type a number and press Enter straight
    // away.
    m_adet->setFocus();
}

void Tbakiyedegistir::doldur(const BakiyeSatiri &satir, int musteriTipi)
{
    m_barkod->setText(satir.barkod);
    m_adi->setText(satir.aciklama);
    m_finishkod->setText(satir.finishKod);
    m_marka->setText(satir.marka);
    m_model->setText(satir.model);
    m_alinansiparis->setText(duzSayi(satir.miktar));
    m_teslimedilen->setText(duzSayi(satir.teslimEdilen));
    m_elimizde->setText(duzSayi(satir.eldeki));
    m_eskibakiye->setText(duzSayi(satir.kalan));
    // Customer type 0 hides the on-hand amount; any other type shows it.
    const bool eldekiGorunur = musteriTipi != 0;
    m_elimizde->setVisible(eldekiGorunur);
    m_sLabel10->setVisible(eldekiGorunur);
    if (!eldekiGorunur)
        m_elimizde->clear(); // not even for assistive technology
    // Centred on the window that opened it.
    adjustSize();
    if (QWidget *sahip = parentWidget())
        move(sahip->window()->frameGeometry().center() - rect().center());
}

QString Tbakiyedegistir::duzSayi(double deger)
{
    QLocale yerel;
    yerel.setNumberOptions(QLocale::OmitGroupSeparator);
    // The default locale is used without group separators and with the shortest exact decimals.
    // For example, 1234.5 becomes "1234,5" in a Turkish locale, and 3.0 becomes "3".
    return yerel.toString(deger, 'f', QLocale::FloatingPointShortest);
}

bool Tbakiyedegistir::eventFilter(QObject *nesne, QEvent *olay)
{
    if (nesne == m_adet && olay->type() == QEvent::KeyPress) {
        const int tus = static_cast<QKeyEvent *>(olay)->key();
        if (tus == Qt::Key_Return || tus == Qt::Key_Enter) {
            // interpretText commits text that was typed but not yet taken by the spin box, so a
            // number typed and confirmed at once with Enter is the one accepted.
            m_adet->interpretText();
            if (m_adet->value() > 0)
                accept();
            // The key is consumed here, so Return or Enter in the spin box reaches no other
            // handler.
            return true;
        }
    }
    return QDialog::eventFilter(nesne, olay);
}
