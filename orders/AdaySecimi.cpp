/*
 * Builds the dialog from one preview line, with one table row per candidate in the line's order,
 * so a row number is also the candidate's index. Rows for items not on sale are disabled and
 * unselectable. The starting focus goes to the line's current choice when it can be chosen,
 * otherwise to the first row that can. Both the accept button and a double-click go through
 * secimiAl, which records a row only when it is enabled.
 */
#include "orders/AdaySecimi.h"

#include "identity/AmountFormat.h"
#include "widgets/StatusPictures.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

AdaySecimi::AdaySecimi(const EslesmeOnizlemesi::Satir &satir, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ürün Seçimi"));
    setObjectName(QStringLiteral("adaysecimi"));
    auto *duzen = new QVBoxLayout(this);

    const QStringList basliklar = {QStringLiteral("Barkod"), QStringLiteral("Finish Kod"), QStringLiteral("Adı"),
                                   QStringLiteral("Marka"),  QStringLiteral("Eşleşen"),    QStringLiteral("Stok"),
                                   QStringLiteral("Net Fiyat")};
    m_liste = new QTableWidget(int(satir.adaylar.size()), int(basliklar.size()), this);
    m_liste->setHorizontalHeaderLabels(basliklar);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With Tab navigation off in the table, Tab moves focus on to the buttons instead of stepping
    // through cells.
    m_liste->setTabKeyNavigation(false);
    m_liste->verticalHeader()->hide();
    m_liste->setAccessibleName(QStringLiteral("Eşleşen ürünler"));

    auto *baslik = new QLabel(this);
    baslik->setTextFormat(Qt::PlainText);
    // An '&' in the code is doubled so the label shows it literally. The single '&' before "seçin"
    // makes Alt+S move focus to the table through setBuddy.
    baslik->setText(QStringLiteral("\"%1\" koduna uyan ürünlerden birini &seçin (%2 adet):")
                        .arg(QString(satir.girdi.kod).replace(QLatin1Char('&'), QStringLiteral("&&")))
                        .arg(satir.adaylar.size()));
    baslik->setBuddy(m_liste);

    int ilkSecilebilir = -1;
    for (int r = 0; r < satir.adaylar.size(); ++r) {
        const EslesmeAdayi &a = satir.adaylar.at(r);
        const QString stok = a.satista ? StatusPictures::caption(a.durum) : QStringLiteral("Satışta değil");
        const QString eslesen = a.tam ? a.eslesen : a.eslesen + QStringLiteral(" (benzer)");
        const QStringList hucreler = {a.barkod, a.finishkod, a.adi, a.marka, eslesen, stok, formatAmount(a.netfiyat)};
        for (int c = 0; c < hucreler.size(); ++c) {
            auto *oge = new QTableWidgetItem(hucreler.at(c));
            // Every cell of a row gets the same flags, so secimiAl can judge the whole row by its
            // first cell.
            if (!a.satista)
                oge->setFlags(oge->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            if (c == hucreler.size() - 1)
                oge->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_liste->setItem(r, c, oge);
        }
        // The first sellable row is taken, then replaced by the line's own choice if that row is
        // on sale. Example: with secilen == 2 and rows 0 and 2 on sale, row 0 is taken first and
        // then row 2. If row 2 were not on sale, row 0 would stay.
        if (a.satista && (ilkSecilebilir < 0 || r == satir.secilen))
            ilkSecilebilir = r;
    }
    m_liste->resizeColumnsToContents();
    m_liste->horizontalHeader()->setStretchLastSection(true);
    if (ilkSecilebilir >= 0)
        m_liste->setCurrentCell(ilkSecilebilir, 0);

    auto *tuslar = new QDialogButtonBox(this);
    m_sec = tuslar->addButton(QStringLiteral("Seç"), QDialogButtonBox::AcceptRole);
    auto *vazgec = tuslar->addButton(QStringLiteral("Vazgeç"), QDialogButtonBox::RejectRole);
    m_sec->setDefault(true);
    // Because Vazgeç is not auto-default, Enter keeps pressing Seç even after Tab has put focus on
    // Vazgeç.
    vazgec->setAutoDefault(false);
    connect(tuslar, &QDialogButtonBox::accepted, this, &AdaySecimi::secimiAl);
    connect(tuslar, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_liste, &QTableWidget::cellDoubleClicked, this, &AdaySecimi::secimiAl);

    duzen->addWidget(baslik);
    duzen->addWidget(m_liste, 1);
    duzen->addWidget(tuslar);
    resize(820, 360);
    m_liste->setFocus();
}

void AdaySecimi::secimiAl()
{
    const int satir = m_liste->currentRow();
    const QTableWidgetItem *oge = satir >= 0 ? m_liste->item(satir, 0) : nullptr;
    // A row with no current item, or a disabled one, is ignored. This also covers a double-click
    // on a row that is not on sale.
    if (!oge || !(oge->flags() & Qt::ItemIsEnabled))
        return; // nothing choosable is focused: the dialog stays
    m_secilen = satir;
    accept();
}
