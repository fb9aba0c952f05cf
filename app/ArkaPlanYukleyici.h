#pragma once

#include <QObject>
#include <QString>

#include <functional>

class DSConnection;
class MemTable;
class ResultSetReader;
class TServerMethods1Client;

// The background load every list tab uses: fill a table from one remote call on a private clone
// of the main connection, then hand it to the UI thread, which swaps it into the screen's table.
//
// The task never touches the screen's table: it fills a private one, so the UI may empty or read
// its table at any time while a load runs. A load that was superseded or cancelled before it
// ended is dropped whole; its rows (another customer's prices, an older search) are never shown.
class ArkaPlanYukleyici : public QObject
{
    Q_OBJECT

public:
    using Cagri = std::function<ResultSetReader *(TServerMethods1Client &)>;

    // How the completion step reports; the stock search reports every failure as the
    // connection message and empties its table, the other lists keep what they had.
    enum class HataPolitikasi { BaglantiMesajiVeBosalt, HataMetniyle };
    // What a start does while a load runs: the lists ignore it (their one load is already
    // fetching the same thing); the search replaces it, so the newest text wins.
    enum class YenidenBaslatma { YokSay, Degistir };

    struct Ayar
    {
        MemTable *tablo = nullptr;
        QString baslik; // caption title after "n="
        HataPolitikasi politika = HataPolitikasi::HataMetniyle;
        YenidenBaslatma yeniden = YenidenBaslatma::YokSay;
    };

    ArkaPlanYukleyici(const DSConnection &bagc, Ayar ayar, QObject *parent = nullptr);

    bool calisiyor() const { return m_calisiyor; }
    // Returns false when a load is running and the screen ignores a second start.
    bool baslat(const Cagri &cagri);
    // Drops the running load (customer switch, "Temizle"): its result will never reach the
    // table. Emits bitti with an empty caption when a load was running, so the screen restores
    // its grid; does nothing otherwise.
    void iptalEt();

Q_SIGNALS:
    // UI thread, before the task: detach the grid, disable it, show the busy indicator.
    // Emitted again when a new start replaces a running load.
    void basladi();
    // UI thread, completion of the newest load (or its cancellation): the grid may be
    // re-attached; `baslik` is the new caption or empty when the caption stays as it is.
    void bitti(const QString &baslik, bool basarili);

private:
    const DSConnection &m_bagc;
    Ayar m_ayar;
    bool m_calisiyor = false;
    quint64 m_nesil = 0; // the newest load; a completion of any other is dropped
};
