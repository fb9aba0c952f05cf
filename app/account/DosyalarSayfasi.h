#pragma once

#include "HesapListesiSayfasi.h"

#include <functional>

class TSonucBilgisi;

// "Dosyalar": the documents the distributor publishes, each with an "İndir" button; the tab's
// caption counts them ("3=Dosyalar").
class DosyalarSayfasi : public HesapListesiSayfasi
{
    Q_OBJECT
public:
    DosyalarSayfasi(const DSConnection &bagc, QWidget *parent = nullptr);

    void yukle();
    // The "İndir" button of a row (Enter on a focused row does the same): asks, then hands the
    // document's number and description to `belgeIndir`.
    void indir(int satir);

    // Set by the main window: the document download window.
    std::function<void(int sirano, const QString &aciklama)> belgeIndir;

protected:
    void yuklendi(bool basarili) override;
};
