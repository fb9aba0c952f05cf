#include "IstemciModulu.h"

#include "ProgramBaslangici.h"
#include "TForm1.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT void parvela_istemci_baslat(Tgirisform *giris)
{
    // The module's tasks are its own copy of the task code (app/CMakeLists.txt).
    ProgramBaslangici::genelHataRaporunuKur();
    // The main window lives for the rest of the run; the process ends through its close.
    auto *form = new TForm1;
    form->acikGirisPenceresiyleBasla(giris);
}
