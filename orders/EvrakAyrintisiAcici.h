#pragma once

class DSConnection;
class QWidget;
class TSonucBilgisi;
class Tayrinti_fatura;
class Tayrinti_tahsilat;

// Opening the document behind a statement row, as the statement tab does it: the rows are
// fetched after a connection check that shows its message on failure.

// Fills the invoice window with the lines and the totals of invoice `idno` of the account that
// `bilgi` works for. False when a check failed (its message was shown): the window is not to
// be shown. A server error is raised.
bool FaturaAyrintisiYukle(Tayrinti_fatura &pencere, const DSConnection &bagc, const TSonucBilgisi &bilgi, int idno);
// Fills the collection window with collection `idno` and its virtual-POS receipt number;
// without a connection it opens empty and without "PDF Al".
void TahsilatAyrintisiYukle(Tayrinti_tahsilat &pencere, const DSConnection &bagc, int idno);

// Create, fill, show modally, free; an error is shown by the general report.
void FaturaAyrintisiGoster(QWidget *owner, const DSConnection &bagc, const TSonucBilgisi &bilgi, int idno);
void TahsilatAyrintisiGoster(QWidget *owner, const DSConnection &bagc, int idno);
