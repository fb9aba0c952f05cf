#pragma once

#include <functional>

class DSConnection;
class QWidget;
class TSonucBilgisi;
class Tayrinti_siparis;

// Opening a previous order's detail, as the previous-orders tab does it: the lines and the
// footer are fetched after a connection check each (its message shown on failure), the
// seller's note is kept only for users of types 1 and 2, and the totals are computed.

// Fills `pencere` for order `idno` of the account `bilgi` works for. False when the lines
// could not be fetched (the connection message was shown): the window is not to be shown.
// A footer that cannot be fetched leaves the order data empty. A server error is raised.
bool SiparisAyrintisiYukle(Tayrinti_siparis &pencere, const DSConnection &bagc, const TSonucBilgisi &bilgi, int idno);

// Creates the window, fills it and shows it modally; an error is shown by the general report.
// With `tekrarla` the window offers "Tekrar Sipariş", which calls it with the order's number.
void SiparisAyrintisiGoster(QWidget *owner, const DSConnection &bagc, const TSonucBilgisi &bilgi, int idno,
                            const std::function<void(int idno)> &tekrarla = {});
