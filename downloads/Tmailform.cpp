#include "downloads/Tmailform.h"

#include "downloads/MailGonderimi.h"
#include "downloads/VirgulluMetin.h"
#include "identity/MesajGoster.h"
#include "remote/DSConnection.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Blanks and control characters only: what the checks count as nothing written.
bool bos(const QString &metin)
{
    return std::all_of(metin.cbegin(), metin.cend(), [](QChar c) { return c.unicode() <= 32; });
}
} // namespace

Tmailform *Tmailform::Ac(QWidget *owner, const DSConnection &_c, const TSonucBilgisi &_b)
{
    return new Tmailform(owner, _c, _b);
}

Tmailform::Tmailform(QWidget *owner, const DSConnection &c, const TSonucBilgisi &b)
    : QDialog(owner)
    , m_con(c.clone())
{
    m_Bilgim.Kopyala(b);
    setWindowTitle(QStringLiteral("Mail Gönder"));
    resize(671, 451);

    m_baslik = new QLineEdit(this);
    m_konu = new QPlainTextEdit(this);
    // The body goes to the server line by line, so lines are only broken where the user breaks
    // them; Tab moves on instead of writing a tab, so the keyboard can leave the box.
    m_konu->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_konu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_konu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_konu->setTabChangesFocus(true);

    auto *konuEtiketi = new QLabel(QStringLiteral("Konu:"), this);
    konuEtiketi->setBuddy(m_baslik);
    auto *mailEtiketi = new QLabel(QStringLiteral("Mail:"), this);
    mailEtiketi->setBuddy(m_konu);
    auto *alanlar = new QGridLayout;
    alanlar->addWidget(konuEtiketi, 0, 0);
    alanlar->addWidget(m_baslik, 0, 1);
    alanlar->addWidget(mailEtiketi, 1, 0, Qt::AlignTop);
    alanlar->addWidget(m_konu, 1, 1);
    alanlar->setRowStretch(1, 1);

    m_Button2 = new QPushButton(QStringLiteral("Gönder"), this);
    m_Button1 = new QPushButton(QStringLiteral("Kapat"), this);
    // Enter in the subject must not send half a message.
    m_Button2->setAutoDefault(false);
    m_Button1->setAutoDefault(false);
    auto *tuslar = new QHBoxLayout;
    tuslar->addWidget(m_Button2);
    tuslar->addStretch();
    tuslar->addWidget(m_Button1);

    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(alanlar, 1);
    duzen->addLayout(tuslar);

    setTabOrder(m_baslik, m_konu);
    setTabOrder(m_konu, m_Button2);
    setTabOrder(m_Button2, m_Button1);
    connect(m_Button1, &QPushButton::clicked, this, &Tmailform::Button1Click);
    connect(m_Button2, &QPushButton::clicked, this, &Tmailform::Button2Click);
    m_baslik->setFocus();
}

// A send still on its way keeps its own connection and texts and reports its result itself.
Tmailform::~Tmailform() = default;

bool Tmailform::Kontrol()
{
    if (bos(m_baslik->text())) {
        m_baslik->selectAll();
        m_baslik->setFocus();
        MesajGoster(QStringLiteral("Lütfen Başlık Giriniz !"), mesaj::Uyari, mesaj::SetTamam, mesaj::DugmeTamam);
        return false;
    }
    if (bos(m_konu->toPlainText())) {
        m_konu->selectAll();
        m_konu->setFocus();
        MesajGoster(QStringLiteral("Lütfen Konu Giriniz !"), mesaj::Uyari, mesaj::SetTamam, mesaj::DugmeTamam);
        return false;
    }
    return true;
}

void Tmailform::Button2Click()
{
    if (gonderiliyor() || !Kontrol())
        return;
    m_Button2->setEnabled(false);
    auto basarisiz = std::make_shared<bool>(false);
    QPointer<Tmailform> pencere(this);
    // Not bound to the window: a send whose window was closed by its frame still tells its result.
    m_gorev = platform::Task::run(
        nullptr,
        [con = m_con, baslik = m_baslik->text(), konu = VirgulluMetin(KutuSatirlari(m_konu->toPlainText())),
         basarisiz] { *basarisiz = !MailGonder(*con, baslik, konu); },
        [pencere, basarisiz] {
            if (*basarisiz)
                MesajGoster(QStringLiteral("Mail Göndermede Hata\nLütfen Tekrar Deneyin !"), mesaj::Hata,
                            mesaj::SetTamam, mesaj::DugmeTamam);
            else
                MesajGoster(QStringLiteral("Mail Gönderildi !"), mesaj::Bilgi, mesaj::SetTamam, mesaj::DugmeTamam);
            if (pencere)
                pencere->m_Button2->setEnabled(true);
        });
}

void Tmailform::Button1Click()
{
    // Not while a send runs; the window's frame still closes it.
    if (m_Button2->isEnabled())
        reject();
}
