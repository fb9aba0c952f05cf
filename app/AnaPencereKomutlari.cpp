/*
 * Builds the main window's keyboard commands and the command palette's list of entries. The
 * constructor makes window-wide QActions through eylem. eylem parents each action to the form,
 * adds it to the form and runs its work inside HatalariRaporla. The palette, quick-order and
 * stock-search actions are kept in their own members, and the tab actions in m_sekmeler. Each
 * paletiAc rebuilds the list through girdiler, reading the tab widget, the previous-orders page
 * and the general menu as they are at that moment. Tab switches go through sekmeyeGec, which also
 * decides where the keyboard focus lands.
 */
#include "AnaPencereKomutlari.h"

#include "AramaKutusu.h"
#include "StokSayfasi.h"
#include "TForm1.h"
#include "account/OncekiSiparislerSayfasi.h"
#include "basket/SepetSayfasi.h"
#include "orders/THizliSiparis.h"
#include "orders/UzakCagri.h"
#include "widgets/CountedCaption.h"
#include "widgets/CountedTabWidget.h"
#include "widgets/DataGrid.h"

#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace {
// Kind labels given to each palette entry; girdiler appends tabs, then windows, then actions, then
// menu items, so the entries of one kind stay together.
const QString sekmeTuru = QStringLiteral("Sekme");
const QString pencereTuru = QStringLiteral("Pencere");
const QString islemTuru = QStringLiteral("İşlem");
const QString menuTuru = QStringLiteral("Menü");
} // namespace

AnaPencereKomutlari::AnaPencereKomutlari(TForm1 &form) : QObject(&form), m_form(form)
{
    setObjectName(QStringLiteral("anapencerekomutlari"));
    // All actions use Qt::WindowShortcut, so their keys fire only while the main window is the
    // active window.
    m_palet = eylem(QStringLiteral("Komut Paleti"), QKeySequence(Qt::CTRL | Qt::Key_K), [this] { paletiAc(); });
    for (int i = 0; i < TForm1::SekmeSayisi; ++i) {
        const QKeySequence kisayol = sekmeKisayolu(i);
        // Indexes past the tenth get an empty sequence from sekmeKisayolu and are skipped, so
        // m_sekmeler holds at most ten actions.
        if (!kisayol.isEmpty())
            m_sekmeler.append(eylem(QString(), kisayol, [this, i] { sekmeyeGec(i); }));
    }
    m_hizliSiparis = eylem(QStringLiteral("Hızlı Sipariş"), QKeySequence(Qt::CTRL | Qt::Key_H), [this] { hizliSiparisAc(); });
    m_stokAra = eylem(QStringLiteral("Stok Ara"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { sekmeyeGec(TForm1::StokListesi); });

    // First in the general menu, where a dealer looks for a new way of ordering.
    if (QMenu *menu = m_form.genelMenu()) {
        // value(0) gives nullptr on an empty menu, and inserting before nullptr appends, so the
        // quick order still lands in an empty menu; the separator goes between it and the former
        // first item.
        QAction *ilk = menu->actions().value(0);
        menu->insertAction(ilk, m_hizliSiparis);
        menu->insertSeparator(ilk);
    }
}

QKeySequence AnaPencereKomutlari::sekmeKisayolu(int sekme)
{
    if (sekme < 0 || sekme > 9)
        return {};
    // (sekme + 1) % 10 maps index 0 to Key_1, index 8 to Key_9 and index 9 to Key_0, using the
    // consecutive codes of Key_0..Key_9.
    return QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + (sekme + 1) % 10));
}

QAction *AnaPencereKomutlari::eylem(const QString &ad, const QKeySequence &kisayol, std::function<void()> is)
{
    // The action's parent is the form, while the connection's context is this object, so triggers
    // stop reaching the work once this object is destroyed.
    auto *a = new QAction(ad, &m_form);
    a->setShortcut(kisayol);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [is = std::move(is)] { HatalariRaporla(is); });
    m_form.addAction(a);
    return a;
}

void AnaPencereKomutlari::sekmeyeGec(int sekme)
{
    CountedTabWidget *sekmeler = m_form.sekmeler();
    // Out-of-range or hidden tabs are ignored silently, which is why the Alt key of a hidden tab
    // does nothing.
    if (sekme >= sekmeler->count() || !sekmeler->isTabVisible(sekme))
        return;
    sekmeler->setCurrentIndex(sekme);
    // The focus goes where the work on the tab starts: the search box, or the tab's list.
    if (sekme == TForm1::StokListesi) {
        // Selecting the whole search text lets the user's next typing replace the previous search.
        m_form.stokSayfasi()->araedit()->selectAll();
        m_form.stokSayfasi()->araedit()->setFocus();
    } else if (auto *grid = sekmeler->widget(sekme)->findChild<DataGrid *>()) {
        grid->view()->setFocus();
    } else {
        sekmeler->widget(sekme)->setFocus();
    }
}

void AnaPencereKomutlari::hizliSiparisAc()
{
    // The quick-order window is handed the form, its connection, the session info and the basket
    // page.
    THizliSiparis::Ac(&m_form, m_form.bagc(), m_form.sbilgi(), *m_form.sepetSayfasi());
}

void AnaPencereKomutlari::tekrarSiparis()
{
    // On the previous orders the focused one is ordered again; elsewhere the list comes up to
    // choose it in.
    if (m_form.sekmeler()->currentIndex() == TForm1::OncekiSiparisler)
        m_form.oncekiSiparisler()->tekrarSiparisClick();
    else
        sekmeyeGec(TForm1::OncekiSiparisler);
}

QList<PaletteEntry> AnaPencereKomutlari::girdiler()
{
    QList<PaletteEntry> liste;
    CountedTabWidget *sekmeler = m_form.sekmeler();
    AnaPencereKomutlari *self = this;
    for (int i = 0; i < sekmeler->count(); ++i) {
        if (!sekmeler->isTabVisible(i))
            continue;
        // parseCountedCaption reduces the tab text to its baslik, so a caption carrying a count is
        // listed by its title; the entry shows the same Alt key the constructor gave that index.
        liste.append({parseCountedCaption(sekmeler->tabText(i)).baslik, sekmeTuru, sekmeKisayolu(i),
                      [self, i] { self->sekmeyeGec(i); }});
    }
    OncekiSiparislerSayfasi *onceki = m_form.oncekiSiparisler();
    liste.append({m_hizliSiparis->text(), pencereTuru, m_hizliSiparis->shortcut(), [self] { self->hizliSiparisAc(); }});
    // These two callbacks on the previous-orders page may be unset; an unset one drops its entry
    // instead of listing a command that does nothing.
    if (onceki->bakiyeleriAc)
        liste.append({QStringLiteral("Sipariş Bakiyeleri"), pencereTuru, {}, onceki->bakiyeleriAc});
    if (onceki->tumSiparisleriAc)
        liste.append({QStringLiteral("Tüm Siparişler"), pencereTuru, {}, [onceki] { onceki->tumSiparisleriAc(0); }});
    // The customer button is listed only while it is not hidden, under its current text.
    if (!m_form.musteriTusu()->isHidden())
        liste.append({m_form.musteriTusu()->text(), pencereTuru, {}, [self] { self->m_form.CariDegistir(); }});
    liste.append({m_stokAra->text(), islemTuru, m_stokAra->shortcut(), [self] { self->sekmeyeGec(TForm1::StokListesi); }});
    // Ctrl+R is only shown as a hint here; this class makes no QAction for it.
    liste.append({QStringLiteral("Tekrar Sipariş"), islemTuru, QKeySequence(Qt::CTRL | Qt::Key_R),
                  [self] { self->tekrarSiparis(); }});
    liste.append({QStringLiteral("Siparişi Gönder"), islemTuru, {}, [self] {
                      // If the basket tab is hidden, sekmeyeGec does nothing but Button1Click
                      // still runs.
                      self->sekmeyeGec(TForm1::Sepet);
                      self->m_form.sepetSayfasi()->Button1Click();
                  }});
    if (QMenu *menu = m_form.genelMenu()) {
        for (QAction *a : menu->actions()) {
            // The quick-order action is skipped because it is already listed as a window; the
            // remaining menu items trigger their own QAction as if picked from the menu.
            if (a->isSeparator() || a == m_hizliSiparis || a->text().isEmpty() || !a->isVisible())
                continue;
            liste.append({a->text(), menuTuru, a->shortcut(), [a] { a->trigger(); }});
        }
    }
    return liste;
}

void AnaPencereKomutlari::paletiAc()
{
    CommandPalette::choose(girdiler(), &m_form);
}
