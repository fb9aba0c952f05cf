#pragma once

#include "widgets/CommandPalette.h"

#include <QKeySequence>
#include <QList>
#include <QObject>

class QAction;
class TForm1;

// The main window's keyboard layer: Ctrl+K opens the command palette over every tab, window
// and action of the main window; Alt+1 .. Alt+9 and Alt+0 open the tabs in their order; "Hızlı
// Sipariş" (Ctrl+H) is in the general menu and the palette. Entries are gathered each time the
// palette opens, so tabs hidden for the user type or built later are listed as they are then.
class AnaPencereKomutlari : public QObject
{
    Q_OBJECT
public:
    explicit AnaPencereKomutlari(TForm1 &form);

    // What the palette lists now, in its order before any typing.
    QList<PaletteEntry> girdiler();
    void paletiAc();

    QAction *paletEylemi() const { return m_palet; }
    QAction *hizliSiparisEylemi() const { return m_hizliSiparis; }
    // Alt+1 for the first tab .. Alt+9, Alt+0 for the tenth; none after it.
    static QKeySequence sekmeKisayolu(int sekme);

private:
    QAction *eylem(const QString &ad, const QKeySequence &kisayol, std::function<void()> is);
    void sekmeyeGec(int sekme);
    void hizliSiparisAc();
    void tekrarSiparis();

    TForm1 &m_form;
    QList<QAction *> m_sekmeler;
    QAction *m_palet = nullptr;
    QAction *m_hizliSiparis = nullptr;
    QAction *m_stokAra = nullptr;
};
