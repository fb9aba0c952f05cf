#pragma once

#include "ArkaPlanYukleyici.h"
#include "remote/MemTable.h"

#include <QWidget>

class DataGrid;
class DSConnection;
class MesgulGostergesi;

// What the list tabs of the account share: one table and its grid, loaded in the background
// on every showing while the tab's busy indicator turns and the grid stays detached and
// disabled. A showing while a load runs is ignored (the running load fetches the same rows).
class HesapListesiSayfasi : public QWidget
{
    Q_OBJECT
public:
    ~HesapListesiSayfasi() override;
    MesgulGostergesi *gosterge() const { return m_gosterge; }
    DataGrid *grid() const { return m_grid; }
    MemTable &tablo() { return m_tablo; }
    bool yukleniyor() const;

Q_SIGNALS:
    // The load has ended and the grid shows the table again (tests wait for it).
    void yuklemeBitti(bool basarili);
    // The caption after a load, "n=Title"; the main window shows it on the tabs that count.
    void baslikDegisti(const QString &baslik);

protected:
    HesapListesiSayfasi(const QString &ad, const DSConnection &bagc, ArkaPlanYukleyici::HataPolitikasi politika,
                        QWidget *parent);

    void yuklemeyiBaslat(const ArkaPlanYukleyici::Cagri &cagri);
    // On the UI thread before the grid is attached again: the tab's own work on the new rows.
    virtual void yuklendi(bool basarili) { Q_UNUSED(basarili) }
    // After the grid is attached again.
    virtual void gosterildi() {}
    // The focused table row, -1 when none is focused or the grid shows nothing.
    int odakliSatir() const;

private:
    MemTable m_tablo;
    DataGrid *m_grid = nullptr;
    MesgulGostergesi *m_gosterge = nullptr;
    ArkaPlanYukleyici *m_yukleyici = nullptr;
};
