#include "IstemciModulu.h"

#include "TForm1.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT void parvela_istemci_baslat(Tgirisform *giris)
{
    // The main window lives for the rest of the run; the process ends through its close.
    auto *form = new TForm1;
    form->acikGirisPenceresiyleBasla(giris);
}
