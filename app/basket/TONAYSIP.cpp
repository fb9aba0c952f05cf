/*
 * A modal tool dialog that asks the user to confirm an order. It shows the caller's summary in a
 * framed monospace label, the balance warning in red and a fixed question. Evet accepts the dialog
 * and Hayır rejects it, so the caller reads the answer from the dialog's result.
 */
#include "app/basket/TONAYSIP.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Always bold at the given pixel size. With sabitAralik, the TypeWriter hint and fixed pitch still
// give a monospace face if Courier New is missing, which keeps the summary's columns lined up.
QFont kalinYazi(int piksel, bool sabitAralik)
{
    QFont yazi;
    if (sabitAralik) {
        yazi.setFamily(QStringLiteral("Courier New"));
        yazi.setStyleHint(QFont::TypeWriter);
        yazi.setFixedPitch(true);
    }
    yazi.setPixelSize(piksel);
    yazi.setBold(true);
    return yazi;
}
} // namespace

TONAYSIP::TONAYSIP(const QString &ozet, const QString &uyari, QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Sipariş Onay"));
    resize(527, 444);
    setModal(true);

    auto *cerceve = new QFrame(this);
    cerceve->setFrameShape(QFrame::StyledPanel);
    m_label2 = new QLabel(ozet, cerceve);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setFont(kalinYazi(16, true));
    // The summary and the warning come from the caller and are shown literally; plain text means
    // no markup inside them is interpreted.
    m_label2->setTextFormat(Qt::PlainText);
    m_label2->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // The summary itself is what a screen reader reads, amount included.
    m_label2->setAccessibleDescription(QStringLiteral("Sipariş bilgileri"));
    auto *cerceveDuzeni = new QVBoxLayout(cerceve);
    cerceveDuzeni->addWidget(m_label2);

    m_label3 = new QLabel(uyari, this);
    m_label3->setObjectName(QStringLiteral("Label3"));
    m_label3->setFont(kalinYazi(16, true));
    m_label3->setStyleSheet(QStringLiteral("color: red;"));
    m_label3->setWordWrap(true);
    m_label3->setTextFormat(Qt::PlainText);
    m_label3->setAccessibleDescription(QStringLiteral("Bakiye uyarısı"));

    m_label1 = new QLabel(QStringLiteral("Yukarıda bilgileri verilen siparişi onaylıyor musunuz ?"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setFont(kalinYazi(20, false));
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setWordWrap(true);

    m_evet = new QPushButton(QStringLiteral("Evet"), this);
    m_hayir = new QPushButton(QStringLiteral("Hayır"), this);
    // As the default button, Evet is what Enter triggers.
    m_evet->setDefault(true);
    connect(m_evet, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_hayir, &QPushButton::clicked, this, &QDialog::reject);

    auto *tuslar = new QHBoxLayout;
    tuslar->addWidget(m_evet);
    tuslar->addStretch();
    tuslar->addWidget(m_hayir);

    auto *duzen = new QVBoxLayout(this);
    // Stretch factor 1 gives the summary frame all extra height; the warning, question and buttons
    // keep their natural size.
    duzen->addWidget(cerceve, 1);
    duzen->addWidget(m_label3);
    duzen->addWidget(m_label1);
    duzen->addLayout(tuslar);

    // Centres the dialog on its parent's top-level frame. For example, with a 1920x1080 frame at
    // 0,0 the centre is (959,539), and the 527x444 rect's centre is (263,221), so the dialog moves
    // to (696,318). Without a parent, the window system places it.
    if (parent) {
        const QRect ana = parent->window()->frameGeometry();
        move(ana.center() - rect().center());
    }
}
